#include "platform/ui/button_look.h"

#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/color_math.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kelza::ui {

namespace {

// Opacities of the state layers, as alphas of 255.
constexpr int kButtonHoverAlpha = 20;
constexpr int kPressedAlpha = 31;
constexpr int kDisabledButtonContentAlpha = 97;
constexpr int kDisabledOutlineAlpha = 31;
constexpr int kSegmentHoverAlpha = 15;
constexpr int kIconButtonPadding = 8;
constexpr EdgePadding kSegmentPadding{16, 8};
// Between a button's icon and its text.
constexpr int kButtonIconGap = 4;

// The corner radius a box of this padding and text keeps: no more than half its height.
qreal clampedRadius(qreal radius, const EdgePadding &padding, const QFont &font, qreal borderWidth)
{
    const qreal height = 2 * (padding.vertical + borderWidth) + QFontMetricsF(font).height();
    return std::min(radius, std::floor(height / 2));
}

// A border drawn in whole pixels, at least one.
BorderSide wholePixels(const BorderSide &side)
{
    return {side.color, side.visible() ? std::max<qreal>(1, std::round(side.width)) : 0};
}

QMargins paddingOf(const EdgePadding &padding)
{
    return padding.margins();
}

QPainterPath roundedPath(const QRectF &r, qreal left, qreal right)
{
    QPainterPath path;
    path.moveTo(r.left() + left, r.top());
    path.lineTo(r.right() - right, r.top());
    if (right > 0)
        path.arcTo(r.right() - 2 * right, r.top(), 2 * right, 2 * right, 90, -90);
    path.lineTo(r.right(), r.bottom() - right);
    if (right > 0)
        path.arcTo(r.right() - 2 * right, r.bottom() - 2 * right, 2 * right, 2 * right, 0, -90);
    path.lineTo(r.left() + left, r.bottom());
    if (left > 0)
        path.arcTo(r.left(), r.bottom() - 2 * left, 2 * left, 2 * left, 270, -90);
    path.lineTo(r.left(), r.top() + left);
    if (left > 0)
        path.arcTo(r.left(), r.top(), 2 * left, 2 * left, 180, -90);
    path.closeSubpath();
    return path;
}

struct State
{
    bool enabled;
    bool hovered;
    bool pressed;
    bool checked;
};

State stateOf(const QStyleOption &option)
{
    const bool enabled = option.state & QStyle::State_Enabled;
    return {enabled, enabled && (option.state & QStyle::State_MouseOver),
            enabled && (option.state & QStyle::State_Sunken), bool(option.state & QStyle::State_On)};
}

const ButtonThemeData &themeOf(ButtonKind kind, const ThemeData &theme)
{
    switch (kind) {
    case ButtonKind::Tonal:
        return theme.tonalButton;
    case ButtonKind::Outlined:
        return theme.outlinedButton;
    case ButtonKind::Text:
    case ButtonKind::Link:
        return theme.textButton;
    default:
        return theme.filledButton;
    }
}

// Filled, tonal, outlined and text buttons: the theme's description, with the button's own colours.
ButtonLook commonLook(ButtonKind kind, const ThemeData &theme, const State &state, const Button *button)
{
    const ButtonThemeData &b = themeOf(kind, theme);
    const ButtonColors own = button ? button->paintColors() : ButtonColors();
    const QColor background = own.background.isNull() ? b.background : own.background(theme);
    const bool transparent = background.alpha() == 0;
    ButtonLook look;
    look.font = b.textStyle.font();
    look.padding = paddingOf(b.padding);
    look.radius = clampedRadius(b.radius, b.padding, look.font, 0);
    if (!state.enabled && !own.disabledBackground.isNull())
        look.fill = own.disabledBackground(theme);
    else if (!state.enabled && !own.background.isNull())
        // A button of its own colour (an amber "stop", a red "end") stays that colour, dimmed
        // as the theme dims its own.
        look.fill = withAlpha(background, b.disabledBackground.alpha());
    else if (!state.enabled)
        look.fill = b.disabledBackground;
    else if (state.pressed)
        look.fill = transparent ? b.overlay : blend(background, b.overlay);
    else if (state.hovered)
        look.fill = transparent ? withAlpha(b.overlay, b.overlay.alpha() / 2) : blend(background, b.overlay);
    else
        look.fill = background;
    const bool busy = button && button->isBusy();
    if (!own.foreground.isNull()) {
        const QColor content = own.foreground(theme);
        look.content = state.enabled || busy || !transparent ? content : dimmedButtonContent(content);
    } else {
        look.content = state.enabled ? b.foreground : b.disabledForeground;
    }
    if (b.border.visible()) {
        const QColor outline = own.outline.isNull() ? b.border.color : own.outline(theme);
        look.outline = {state.enabled || busy ? outline : withAlpha(outline, kDisabledOutlineAlpha), b.border.width};
    }
    if (button)
        look.alignment = button->contentAlignment();
    return look;
}

// A link: a text button without the space around its text, underlined under the pointer in
// place of the state layer.
ButtonLook linkLook(const ThemeData &theme, const State &state, const Button *button)
{
    ButtonLook look = commonLook(ButtonKind::Link, theme, state, button);
    look.padding = QMargins();
    look.fill = Qt::transparent;
    look.font.setUnderline(state.hovered || state.pressed);
    return look;
}

ButtonLook iconLook(const ThemeData &theme, const State &state, const Button *button)
{
    const IconButtonThemeData &i = theme.iconButton;
    ButtonLook look;
    look.padding = QMargins(kIconButtonPadding, kIconButtonPadding, kIconButtonPadding, kIconButtonPadding);
    look.radius = i.iconSize / 2.0 + kIconButtonPadding;
    const ButtonColors own = button ? button->paintColors() : ButtonColors();
    if (!own.background.isNull())
        look.fill = own.background(theme);
    else if (state.pressed)
        look.fill = withAlpha(i.iconColor, kPressedAlpha);
    else if (state.hovered)
        look.fill = withAlpha(i.iconColor, kButtonHoverAlpha);
    else
        look.fill = Qt::transparent;
    look.content =
        own.foreground.isNull() ? (state.enabled ? i.iconColor : i.disabledIconColor) : own.foreground(theme);
    return look;
}

// A chip's own colours (Chip::setColors) over the theme's.
void applyChipColors(ButtonLook &look, const ChipColors &own, const ThemeData &theme, const State &state)
{
    if (!state.enabled)
        return;
    const qreal width = std::max<qreal>(1, look.border.width);
    if (state.checked) {
        if (!own.selectedFill.isNull()) {
            look.fill = own.selectedFill(theme);
            if (!own.outline.isNull())
                look.border = {look.fill, width};
        }
        if (!own.selectedContent.isNull())
            look.content = own.selectedContent(theme);
    } else {
        if (!own.outline.isNull())
            look.border = {own.outline(theme), width};
        if (!own.content.isNull())
            look.content = own.content(theme);
        if (!own.fill.isNull()) {
            look.fill =
                state.hovered ? blend(own.fill(theme), withAlpha(look.content, kButtonHoverAlpha)) : own.fill(theme);
        }
    }
}

ButtonLook chipLook(const ThemeData &theme, const State &state, const Chip *chip)
{
    const ChipThemeData &c = theme.chip;
    ButtonLook look;
    look.font = c.labelStyle.font();
    look.border = wholePixels(c.border);
    look.padding = paddingOf(c.padding);
    look.radius = clampedRadius(c.radius, c.padding, look.font, c.border.width);
    if (!state.enabled)
        look.fill = c.disabledBackground;
    else if (state.checked)
        look.fill = c.selectedColor;
    else if (state.hovered)
        look.fill = blend(c.background, withAlpha(c.labelStyle.color, kButtonHoverAlpha));
    else
        look.fill = c.background;
    if (!state.enabled)
        look.content = withAlpha(c.labelStyle.color, kDisabledButtonContentAlpha);
    else
        look.content = state.checked ? c.secondaryLabelStyle.color : c.labelStyle.color;
    if (chip)
        applyChipColors(look, chip->colors(), theme, state);
    return look;
}

// Segments take the outlined button's border and the chip's selected colours.
ButtonLook segmentLook(const ThemeData &theme, const State &state, const QWidget *widget)
{
    const TextStyle &label = theme.textTheme.labelLarge;
    const BorderSide &outline = theme.outlinedButton.border;
    ButtonLook look;
    look.font = label.font();
    look.border = wholePixels({outline.color, std::max<qreal>(1, outline.width)});
    look.padding = paddingOf(kSegmentPadding);
    look.radius = clampedRadius(theme.outlinedButton.radius, kSegmentPadding, look.font, look.border.width);
    const QByteArray position = widget ? widget->property("segment").toByteArray() : QByteArray("only");
    look.roundLeft = position == "first" || position == "only";
    look.roundRight = position == "last" || position == "only";
    look.lineLeft = position != "middle" && position != "last";
    if (state.enabled && state.checked)
        look.fill = theme.chip.selectedColor;
    else if (state.hovered)
        look.fill = withAlpha(label.color, kSegmentHoverAlpha);
    else
        look.fill = Qt::transparent;
    if (!state.enabled)
        look.content = withAlpha(label.color, kDisabledButtonContentAlpha);
    else
        look.content = state.checked ? theme.chip.secondaryLabelStyle.color : label.color;
    return look;
}

// The content box: the button without its border and padding.
QRect contentRect(const QRect &rect, const ButtonLook &look)
{
    const int line = qRound(look.border.width);
    return rect.adjusted(look.padding.left() + (look.lineLeft ? line : 0), look.padding.top() + line,
                         -look.padding.right() - line, -look.padding.bottom() - line);
}

} // namespace

ButtonKind buttonKind(const QWidget *widget)
{
    if (!widget)
        return ButtonKind::None;
    const QByteArray kind = widget->property("kind").toByteArray();
    if (kind.isEmpty())
        return ButtonKind::None;
    if (kind == "filled")
        return ButtonKind::Filled;
    if (kind == "tonal")
        return ButtonKind::Tonal;
    if (kind == "outlined")
        return ButtonKind::Outlined;
    if (kind == "text")
        return ButtonKind::Text;
    if (kind == "link")
        return ButtonKind::Link;
    if (kind == "icon")
        return ButtonKind::Icon;
    if (kind == "chip")
        return ButtonKind::Chip;
    if (kind == "segment")
        return ButtonKind::Segment;
    return ButtonKind::None;
}

ButtonLook buttonLook(ButtonKind kind, const ThemeData &theme, const QStyleOption &option, const QWidget *widget)
{
    const State state = stateOf(option);
    const auto *button = qobject_cast<const Button *>(widget);
    switch (kind) {
    case ButtonKind::Icon:
        return iconLook(theme, state, button);
    case ButtonKind::Chip:
        return chipLook(theme, state, qobject_cast<const Chip *>(widget));
    case ButtonKind::Segment:
        return segmentLook(theme, state, widget);
    case ButtonKind::Link:
        return linkLook(theme, state, button);
    default:
        return commonLook(kind, theme, state, button);
    }
}

QColor dimmedButtonContent(const QColor &color)
{
    return withAlpha(color, kDisabledButtonContentAlpha);
}

void paintButtonBevel(QPainter &painter, const QRectF &rect, const ButtonLook &look)
{
    const qreal radius = std::min(look.radius, std::floor(rect.height() / 2));
    const qreal left = look.roundLeft ? radius : 0;
    const qreal right = look.roundRight ? radius : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPainterPath outer = roundedPath(rect, left, right);
    if (look.fill.alpha() > 0) {
        painter.setBrush(look.fill);
        painter.drawPath(outer);
    }
    if (look.border.visible()) {
        // The border as a ring between the outer edge and the padding box, as style sheets draw it.
        const qreal w = look.border.width;
        const QRectF inner = rect.adjusted(look.lineLeft ? w : 0, w, -w, -w);
        QPainterPath ring = outer;
        ring.addPath(
            roundedPath(inner, look.lineLeft ? std::max<qreal>(0, left - w) : 0, std::max<qreal>(0, right - w)));
        ring.setFillRule(Qt::OddEvenFill);
        painter.setBrush(look.border.color);
        painter.drawPath(ring);
    }
    if (look.outline.visible()) {
        const qreal w = look.outline.width;
        const QRectF box = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        const qreal r = std::min(look.radius, box.height() / 2);
        painter.setPen(QPen(look.outline.color, w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, r, r);
    }
    painter.restore();
}

void paintButtonLabel(QPainter &painter, const QStyleOptionButton &option, const ButtonLook &look)
{
    const QRect box = contentRect(option.rect, look);
    const bool hasIcon = !option.icon.isNull();
    const bool hasText = !option.text.isEmpty();
    const QFontMetrics metrics(look.font);
    const int textWidth = hasText ? metrics.horizontalAdvance(option.text) : 0;
    const int iconWidth = hasIcon ? option.iconSize.width() : 0;
    const int width = iconWidth + (hasIcon && hasText ? kButtonIconGap : 0) + textWidth;
    int x = look.alignment & Qt::AlignLeft ? box.left() : box.left() + (box.width() - width) / 2;
    if (hasIcon) {
        const QIcon::Mode mode = !(option.state & QStyle::State_Enabled) ? QIcon::Disabled
            : option.state & QStyle::State_MouseOver                     ? QIcon::Active
                                                                         : QIcon::Normal;
        const QIcon::State state = option.state & QStyle::State_On ? QIcon::On : QIcon::Off;
        const QRect iconRect(x, box.top() + (box.height() - option.iconSize.height()) / 2, option.iconSize.width(),
                             option.iconSize.height());
        option.icon.paint(&painter, iconRect, Qt::AlignCenter, mode, state);
        x += iconWidth + kButtonIconGap;
    }
    if (hasText) {
        painter.save();
        painter.setFont(look.font);
        painter.setPen(look.content);
        painter.drawText(QRect(x, box.top(), box.right() - x + 1, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, option.text);
        painter.restore();
    }
}

QSize buttonSize(const QStyleOptionButton &option, const ButtonLook &look)
{
    // As a push button measures its content, in the look's font.
    int w = 0;
    int h = 0;
    if (!option.icon.isNull()) {
        w += option.iconSize.width() + kButtonIconGap;
        h = option.iconSize.height();
    }
    const bool empty = option.text.isEmpty();
    const QSize text = QFontMetrics(look.font).size(Qt::TextShowMnemonic, empty ? QStringLiteral("XXXX") : option.text);
    if (!empty || w == 0)
        w += text.width();
    if (!empty || h == 0)
        h = std::max(h, text.height());
    const int line = qRound(look.border.width);
    return {w + look.padding.left() + look.padding.right() + (look.lineLeft ? line : 0) + line,
            h + look.padding.top() + look.padding.bottom() + 2 * line};
}

} // namespace kelza::ui
