#include "features/home/presentation/widgets/sidebar_tile.h"

#include "platform/ui/color_math.h"
#include "platform/ui/count_badge.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza {

namespace {

constexpr int sidebarTileHeight = 44;
constexpr int sidebarGlyphSize = 22;
constexpr int padding = 14;
constexpr int sidebarTileGap = 14;
constexpr qreal sidebarTileRadius = 12;
constexpr int selectedAlpha = 26; // 10 % of 255
constexpr int hoverAlpha = 15; // 6 % of 255
constexpr QSize selectedBar{4, 18};

} // namespace

SidebarTile::SidebarTile(NavItem item, QWidget *parent)
    : ui::PressableButton(parent)
    , m_item(std::move(item))
{
    setText(m_item.label);
    setAccessibleName(m_item.label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarTile::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SidebarTile::setExtended(bool extended)
{
    m_extended = extended;
    setToolTip(extended ? QString() : m_item.label);
    updateGeometry();
    update();
}

void SidebarTile::setBadgeCount(int count)
{
    m_badge = count;
    update();
}

QSize SidebarTile::sizeHint() const
{
    return {m_extended ? 232 : 52, sidebarTileHeight};
}

QRectF SidebarTile::glyphRect() const
{
    const qreal left = m_extended ? padding : (width() - sidebarGlyphSize) / 2.0;
    return {left, (height() - sidebarGlyphSize) / 2.0, qreal(sidebarGlyphSize), qreal(sidebarGlyphSize)};
}

QRectF SidebarTile::badgeRect() const
{
    const QSize size = ui::countBadgeSize(m_badge);
    if (size.isEmpty())
        return {};
    // From the middle of the glyph rightwards, above its top, pulled back left only as far as
    // needed to stay before the label, or inside the tile when narrow.
    const QRectF glyph = glyphRect();
    const qreal end = m_extended ? glyph.right() + sidebarTileGap - 2 : width() - 1;
    const qreal left = qMax<qreal>(1, qMin(glyph.center().x() + 2, end - size.width()));
    return {left, qMax<qreal>(1, glyph.top() - 9), qreal(size.width()), qreal(size.height())};
}

void SidebarTile::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    const QColor primary = theme.colorScheme.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(primary, m_selected ? selectedAlpha : hoverAlpha));
        painter.drawRoundedRect(area, sidebarTileRadius, sidebarTileRadius);
    }

    const QRectF glyph = glyphRect();
    ui::paintMaterialIcon(painter, glyph, glyphName(), m_selected ? primary : theme.textTheme.bodyMedium.color);
    if (const QRectF badge = badgeRect(); !badge.isEmpty())
        ui::paintCountBadge(painter, badge.topRight(), m_badge);
    if (ui::showsKeyboardFocus(*this))
        ui::paintFocusRing(painter, QRectF(rect()), sidebarTileRadius);

    if (!m_extended)
        return;
    QFont font = theme.textTheme.bodyMedium.font();
    font.setWeight(m_selected ? QFont::Bold : QFont::Medium);
    painter.setFont(font);
    // Selected, the label is the primary green, deepened where the green tint under it
    // would leave it hard to read (the light theme).
    const QColor tinted = ui::blend(theme.colorScheme.surface, ui::withAlpha(primary, selectedAlpha));
    painter.setPen(m_selected ? ui::readableOn(primary, tinted, theme.colorScheme.onSurface)
                              : theme.colorScheme.onSurface);
    const int labelLeft = int(glyph.right()) + sidebarTileGap;
    const int labelRight = width() - padding - (m_selected ? selectedBar.width() + 6 : 0);
    const QRect label(labelLeft, 0, qMax(0, labelRight - labelLeft), height());
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
    if (m_selected) {
        const QRectF bar(width() - 8 - selectedBar.width(), (height() - selectedBar.height()) / 2.0,
                         selectedBar.width(), selectedBar.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(primary);
        painter.drawRoundedRect(bar, 2, 2);
    }
}

} // namespace kelza
