#include "features/home/presentation/widgets/sidebar_search.h"

#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza {

namespace {

constexpr int boxHeight = 40;
constexpr int searchGlyphSize = 20;
constexpr qreal searchRadius = 12;

} // namespace

SidebarSearch::SidebarSearch(QWidget *parent)
    : ui::PressableButton(parent)
{
    setText(QStringLiteral("Rechercher…"));
    setExtended(true);
}

void SidebarSearch::setExtended(bool extended)
{
    m_extended = extended;
    setToolTip(extended ? QString() : QStringLiteral("Rechercher (Ctrl+K)"));
    setAccessibleName(extended ? text() : toolTip());
    setSizePolicy(extended ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    update();
}

QSize SidebarSearch::sizeHint() const
{
    return {m_extended ? 232 : boxHeight, boxHeight};
}

void SidebarSearch::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    const QColor secondary = theme.textTheme.bodyMedium.color;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    if (!m_extended) {
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::withAlpha(theme.colorScheme.primary, 15));
            painter.drawRoundedRect(area, searchRadius, searchRadius);
        }
        QRectF glyph(0, 0, searchGlyphSize, searchGlyphSize);
        glyph.moveCenter(area.center());
        ui::paintMaterialIcon(painter, glyph, QStringLiteral("search"), secondary);
        if (ui::showsKeyboardFocus(*this))
            ui::paintFocusRing(painter, QRectF(rect()), searchRadius);
        return;
    }

    painter.setPen(QPen(theme.divider.color, 1));
    painter.setBrush(underMouse()
                         ? ui::blend(theme.inputDecoration.fillColor, ui::withAlpha(theme.colorScheme.primary, 15))
                         : theme.inputDecoration.fillColor);
    painter.drawRoundedRect(area, searchRadius, searchRadius);
    const QRectF glyph(12, (height() - searchGlyphSize) / 2.0, searchGlyphSize, searchGlyphSize);
    ui::paintMaterialIcon(painter, glyph, QStringLiteral("search"), secondary);

    const ui::TextTheme &styles = theme.textTheme;
    painter.setFont(styles.labelSmall.font());
    const QString hint = QStringLiteral("Ctrl K");
    const int hintWidth = painter.fontMetrics().horizontalAdvance(hint) + 12;
    const QRectF hintBox(width() - 10 - hintWidth, (height() - 22) / 2.0, hintWidth, 22);
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(hintBox, 6, 6);
    painter.setPen(secondary);
    painter.drawText(hintBox, Qt::AlignCenter, hint);

    painter.setFont(styles.bodyMedium.font());
    // Muted in the palette, but it labels a control: the secondary grey keeps it readable on the fill.
    painter.setPen(secondary);
    const QRectF label(glyph.right() + 10, 0, hintBox.left() - glyph.right() - 16, height());
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, text());
    if (ui::showsKeyboardFocus(*this))
        ui::paintFocusRing(painter, QRectF(rect()), searchRadius);
}

} // namespace kelza
