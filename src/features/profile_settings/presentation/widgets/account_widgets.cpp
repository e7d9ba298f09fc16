/*
 * Recolours a button through functions that take the theme, choosing the set of colours by the
 * button's kind.
 */
#include "features/profile_settings/presentation/widgets/account_widgets.h"

#include "platform/ui/button.h"
#include "platform/ui/color_math.h"

namespace kelza {

namespace {

constexpr int kDisabledDangerAlpha = 80;

QColor danger(const ui::ThemeData &theme)
{
    return theme.colorScheme.error;
}

} // namespace

void paintDanger(ui::Button *button)
{
    if (button->kind() != ui::Button::Kind::Filled) {
        button->setColors({.foreground = &danger, .outline = &danger});
        return;
    }
    // The label takes onError because the error colour now lies behind it; the disabled fill is
    // the same red at alpha 80.
    button->setColors(
        {.background = &danger,
         .disabledBackground = [](const ui::ThemeData &t) { return ui::withAlpha(danger(t), kDisabledDangerAlpha); },
         .foreground = [](const ui::ThemeData &t) { return t.colorScheme.onError; }});
}

} // namespace kelza
