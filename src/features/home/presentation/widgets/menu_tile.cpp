#include "features/home/presentation/widgets/menu_tile.h"

#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza {

namespace {

constexpr qreal aspectRatio = 1.35;
constexpr int spacing = 10;
constexpr int menuGlyphSize = 24;
constexpr int glyphBox = 44;
constexpr qreal cardRadius = 16;

int tileWidth(int gridWidth, int columns)
{
    return qMax(0, (gridWidth - (columns - 1) * spacing) / columns);
}

int menuTileHeight(int width)
{
    return qRound(width / aspectRatio);
}

} // namespace

MenuTile::MenuTile(MenuItem item, QWidget *parent)
    : ui::PressableButton(parent)
    , m_item(std::move(item))
{
    setText(m_item.label);
    setAccessibleName(m_item.label);
}

QString MenuTile::badgeText() const
{
    return m_item.badgeCount > 0 ? QString::number(m_item.badgeCount) : QString();
}

void MenuTile::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const ui::CardThemeData &cardTheme = theme.card;
    painter.setPen(cardTheme.border.visible() ? QPen(cardTheme.border.color, cardTheme.border.width) : QPen(Qt::NoPen));
    QColor surface = cardTheme.color;
    if (underMouse())
        surface = ui::blend(surface, ui::withAlpha(theme.colorScheme.primary, 15));
    painter.setBrush(surface);
    painter.drawRoundedRect(card, cardRadius, cardRadius);

    const QFont font = theme.textTheme.labelLarge.font();
    const int lineHeight = QFontMetrics(font).height();
    const qreal contentHeight = glyphBox + 10 + lineHeight;
    const qreal top = (height() - contentHeight) / 2.0;
    QRectF box(0, top, glyphBox, glyphBox);
    box.moveLeft((width() - glyphBox) / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::withAlpha(theme.colorScheme.primary, 26));
    painter.drawRoundedRect(box, 12, 12);
    QRectF glyph(0, 0, menuGlyphSize, menuGlyphSize);
    glyph.moveCenter(box.center());
    ui::paintMaterialIcon(painter, glyph, m_item.icon, theme.colorScheme.primary);

    painter.setFont(font);
    painter.setPen(theme.colorScheme.onSurface);
    const QRect label(8, int(box.bottom()) + 10, width() - 16, lineHeight);
    painter.drawText(label, Qt::AlignCenter, painter.fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
    if (ui::showsKeyboardFocus(*this))
        ui::paintFocusRing(painter, QRectF(rect()), cardRadius);

    const QString badge = badgeText();
    if (badge.isEmpty())
        return;
    QFont badgeFont = theme.textTheme.labelSmall.font();
    badgeFont.setBold(true);
    painter.setFont(badgeFont);
    const int diameter = qMax(22, painter.fontMetrics().horizontalAdvance(badge) + 10);
    const QRectF circle(width() - 8 - diameter, 8, diameter, 22);
    painter.setBrush(theme.colorScheme.error);
    painter.drawRoundedRect(circle, 11, 11);
    painter.setPen(theme.colorScheme.onError);
    painter.drawText(circle, Qt::AlignCenter, badge);
}

MenuGrid::MenuGrid(const QList<MenuItem> &items, QWidget *parent)
    : QWidget(parent)
{
    for (const MenuItem &item : items)
        m_tiles.append(new MenuTile(item, this));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int MenuGrid::columnCount() const
{
    return menuColumnCount(width());
}

int MenuGrid::heightForWidth(int width) const
{
    const int columns = menuColumnCount(width);
    const int rows = (int(m_tiles.size()) + columns - 1) / columns;
    if (rows == 0)
        return 0;
    return rows * menuTileHeight(tileWidth(width, columns)) + (rows - 1) * spacing;
}

QSize MenuGrid::sizeHint() const
{
    const int width = 4 * 170;
    return {width, heightForWidth(width)};
}

void MenuGrid::resizeEvent(QResizeEvent *)
{
    const int columns = columnCount();
    const int tileW = tileWidth(width(), columns);
    const int tileH = menuTileHeight(tileW);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_tiles[i]->setGeometry(column * (tileW + spacing), row * (tileH + spacing), tileW, tileH);
    }
}

} // namespace kelza
