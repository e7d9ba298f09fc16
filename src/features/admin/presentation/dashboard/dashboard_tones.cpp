#include "features/admin/presentation/dashboard/dashboard_tones.h"

namespace kelza::admin_dashboard {

namespace {

// The brand's violet is the top of its fifth initials gradient.
constexpr qsizetype kVioletGradient = 4;

} // namespace

QColor toneColor(Tone tone, const ui::ThemeData &theme)
{
    switch (tone) {
    case Tone::Amber:
        return theme.status.warning;
    case Tone::Green:
        return theme.status.accent;
    case Tone::Blue:
        return theme.status.info;
    case Tone::Violet:
        return theme.brand.avatarGradients.value(kVioletGradient).first;
    case Tone::Red:
        return theme.status.danger;
    case Tone::Navy:
        // Navy would not show on the dark cards: a light slate there.
        return theme.brightness == ui::Brightness::Light ? theme.status.ink : theme.colorScheme.onSurfaceVariant;
    case Tone::Grey:
        return theme.colorScheme.onSurfaceVariant;
    case Tone::Success:
        return theme.status.success;
    }
    return theme.status.neutral;
}

ui::ColorRole toneRole(Tone tone)
{
    return ui::ColorRole([tone](const ui::ThemeData &theme) { return toneColor(tone, theme); });
}

} // namespace kelza::admin_dashboard
