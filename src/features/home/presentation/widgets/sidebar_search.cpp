#include "features/home/presentation/widgets/sidebar_search.h"

#include "core/constants/app_theme.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza {

namespace {

constexpr int boxHeight = 40;
constexpr int glyphSize = 20;
constexpr qreal radius = 12;

} // namespace

SidebarSearch::SidebarSearch(QWidget *parent)
    : QAbstractButton(parent)
{
    setText(QStringLiteral("Rechercher…"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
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
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    if (!m_extended) {
        if (underMouse()) {
            QColor tint = AppColors::primary;
            tint.setAlpha(15);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawRoundedRect(area, radius, radius);
        }
        QRectF glyph(0, 0, glyphSize, glyphSize);
        glyph.moveCenter(area.center());
        ui::paintMaterialIcon(painter, glyph, QStringLiteral("search"), AppColors::textSecondary);
        return;
    }

    painter.setPen(QPen(AppColors::border, 1));
    painter.setBrush(AppColors::inputFill);
    painter.drawRoundedRect(area, radius, radius);
    const QRectF glyph(12, (height() - glyphSize) / 2.0, glyphSize, glyphSize);
    ui::paintMaterialIcon(painter, glyph, QStringLiteral("search"), AppColors::textSecondary);

    const ui::TextTheme &styles = ui::currentTheme().textTheme;
    painter.setFont(styles.labelSmall.font());
    const QString hint = QStringLiteral("Ctrl K");
    const int hintWidth = painter.fontMetrics().horizontalAdvance(hint) + 12;
    const QRectF hintBox(width() - 10 - hintWidth, (height() - 22) / 2.0, hintWidth, 22);
    painter.setBrush(ui::currentTheme().colorScheme.surface);
    painter.drawRoundedRect(hintBox, 6, 6);
    painter.setPen(AppColors::textSecondary);
    painter.drawText(hintBox, Qt::AlignCenter, hint);

    painter.setFont(styles.bodyMedium.font());
    painter.setPen(AppColors::textMuted);
    const QRectF label(glyph.right() + 10, 0, hintBox.left() - glyph.right() - 16, height());
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace kelza
