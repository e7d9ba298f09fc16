#include "platform/ui/link_tile.h"

#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelza::ui {

namespace {

constexpr int kLinkPadding = 8; // around the badge, and after the chevron
constexpr int kBadge = 36; // side of the tinted square
constexpr qreal kBadgeRadius = AppRadius::sm;
constexpr int kGlyph = 20;
constexpr int kLinkTileGap = 14; // between the badge, the label and the chevron
constexpr int kChevron = 20;
constexpr int kLinkTintAlpha = 31; // 12 %
constexpr int kLinkHoverAlpha = 15; // 6 %

QFont linkLabelFont(const ThemeData &theme)
{
    return theme.listTile.titleStyle.font();
}

} // namespace

LinkTile::LinkTile(const QString &iconName, const QString &label, Tone tone, QWidget *parent)
    : PressableButton(parent)
    , m_iconName(iconName)
    , m_tone(tone)
{
    setText(label);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LinkTile::sizeHint() const
{
    const int label = QFontMetrics(linkLabelFont(currentTheme())).horizontalAdvance(text());
    return {kLinkPadding + kBadge + kLinkTileGap + label + kLinkTileGap + kChevron + kLinkPadding,
            minimumSizeHint().height()};
}

QSize LinkTile::minimumSizeHint() const
{
    return {kLinkPadding + kBadge + kLinkTileGap + kChevron + kLinkPadding, kBadge + 2 * kLinkPadding};
}

void LinkTile::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = currentTheme();
    const QColor accent = m_tone == Tone::Danger ? theme.colorScheme.error : theme.colorScheme.primary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMax<qreal>(theme.listTile.radius, kBadgeRadius);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(accent, isDown() ? kLinkTintAlpha : kLinkHoverAlpha));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }

    const QRectF badge(kLinkPadding, (height() - kBadge) / 2.0, kBadge, kBadge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(accent, kLinkTintAlpha));
    painter.drawRoundedRect(badge, kBadgeRadius, kBadgeRadius);
    QRectF glyph(0, 0, kGlyph, kGlyph);
    glyph.moveCenter(badge.center());
    paintMaterialIcon(painter, glyph, m_iconName, accent);

    const QRectF chevron(width() - kLinkPadding - kChevron, (height() - kChevron) / 2.0, kChevron, kChevron);
    paintMaterialIcon(painter, chevron, QStringLiteral("chevron_right"), theme.colorScheme.onSurfaceVariant);

    const TextStyle &style = theme.listTile.titleStyle;
    painter.setFont(style.font());
    painter.setPen(m_tone == Tone::Danger ? accent : style.color);
    const int left = int(badge.right()) + kLinkTileGap;
    const QRect label(left, 0, int(chevron.left()) - kLinkTileGap - left, height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));

    if (showsKeyboardFocus(*this))
        paintFocusRing(painter, rect(), radius);
}

} // namespace kelza::ui
