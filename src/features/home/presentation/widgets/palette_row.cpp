#include "features/home/presentation/widgets/palette_row.h"

#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza {

namespace {

constexpr int paletteRowHeight = 44;
constexpr int sidePadding = 14;
constexpr int paletteGlyphSize = 20;
constexpr int paletteGap = 12;

} // namespace

PaletteRow::PaletteRow(PaletteEntry entry, QWidget *parent)
    : QAbstractButton(parent)
    , m_entry(std::move(entry))
{
    setText(m_entry.item.label);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_entry.item.label);
}

QSize PaletteRow::sizeHint() const
{
    return {320, paletteRowHeight};
}

void PaletteRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PaletteRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PaletteRow::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.popup.hoverColor);
        painter.drawRoundedRect(rect().adjusted(4, 2, -4, -2), 10, 10);
    }

    const QRectF glyph(sidePadding, (height() - paletteGlyphSize) / 2.0, paletteGlyphSize, paletteGlyphSize);
    ui::paintMaterialIcon(painter, glyph, m_entry.item.icon, theme.colorScheme.primary);

    const ui::TextStyle groupStyle = theme.textTheme.labelSmall;
    painter.setFont(groupStyle.font());
    const int groupWidth = painter.fontMetrics().horizontalAdvance(m_entry.group);
    const QRect groupRect(width() - sidePadding - groupWidth, 0, groupWidth, height());
    painter.setPen(theme.textTheme.bodyMedium.color);
    painter.drawText(groupRect, Qt::AlignVCenter | Qt::AlignRight, m_entry.group);

    const ui::TextStyle labelStyle = theme.textTheme.bodyMedium;
    painter.setFont(labelStyle.font());
    const int labelLeft = int(glyph.right()) + paletteGap;
    const QRect labelRect(labelLeft, 0, groupRect.left() - paletteGap - labelLeft, height());
    painter.setPen(theme.colorScheme.onSurface);
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, labelRect.width()));
}

} // namespace kelza
