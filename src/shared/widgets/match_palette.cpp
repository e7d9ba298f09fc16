#include "shared/widgets/match_palette.h"

#include "platform/ui/color_math.h"

namespace kelza::match_palette {

namespace {

// Enough for an icon and a bold label (the rule for large text and graphics).
constexpr qreal kEventContrast = 3.0;

bool isDark(const ui::ThemeData &theme)
{
    return theme.brightness == ui::Brightness::Dark;
}

} // namespace

QColor accent(const ui::ThemeData &theme)
{
    return theme.status.accent;
}

QColor navy(const ui::ThemeData &theme)
{
    return theme.colorScheme.onSurface;
}

QColor onNavy(const ui::ThemeData &theme)
{
    return theme.colorScheme.surface;
}

QColor toCome(const ui::ThemeData &theme)
{
    return theme.status.info;
}

QColor live(const ui::ThemeData &theme)
{
    return theme.status.danger;
}

QColor cancelled(const ui::ThemeData &theme)
{
    return theme.status.neutral;
}

QColor finished(const ui::ThemeData &theme)
{
    return theme.status.success;
}

QColor amber(const ui::ThemeData &theme)
{
    return theme.status.warning;
}

QColor category(const ui::ThemeData &theme)
{
    return isDark(theme) ? theme.colorScheme.onSurfaceVariant : theme.status.inkSoft;
}

QColor fill(const ui::ThemeData &theme)
{
    return theme.inputDecoration.fillColor;
}

QColor slate(const ui::ThemeData &theme)
{
    return theme.textTheme.bodyMedium.color;
}

QColor line(const ui::ThemeData &theme)
{
    return theme.divider.color;
}

QColor eventOnCard(const QColor &color, const ui::ThemeData &theme)
{
    return ui::readableOn(color, theme.card.color, theme.colorScheme.onSurface, kEventContrast);
}

} // namespace kelza::match_palette
