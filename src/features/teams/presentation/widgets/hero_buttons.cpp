#include "features/teams/presentation/widgets/hero_buttons.h"

#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/theme_data.h"

namespace kelza {

namespace {

constexpr int kHalfAlpha = 128;

} // namespace

ui::Button *heroFilledButton(const QString &text, const QString &icon, QWidget *parent)
{
    auto *button = new ui::Button(ui::Button::Kind::Filled, text, parent);
    button->setIconName(icon);
    // Light on the brand's dark gradient, its text in the gradient's colour.
    button->setColors({.background = [](const ui::ThemeData &t) { return t.brand.onGradient; },
                       .foreground = [](const ui::ThemeData &t) { return t.brand.gradientStart; }});
    return button;
}

ui::Button *heroOutlinedButton(const QString &text, const QString &icon, QWidget *parent)
{
    auto *button = new ui::Button(ui::Button::Kind::Outlined, text, parent);
    button->setIconName(icon);
    button->setColors(
        {.foreground = [](const ui::ThemeData &t) { return t.brand.onGradient; },
         .outline = [](const ui::ThemeData &t) { return ui::withAlpha(t.brand.onGradient, kHalfAlpha); }});
    return button;
}

} // namespace kelza
