#include "features/teams/presentation/widgets/hero_buttons.h"

#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

namespace kelza {

namespace {

constexpr int kHalfAlpha = 128;

void paintFilled(ui::Button *button)
{
    const ui::BrandColors &brand = ui::currentTheme().brand;
    button->setContentColors(brand.gradientStart, QColor());
    // The button's own rule wins over the application's: only the colours change.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; }")
                              .arg(brand.onGradient.name(), brand.gradientStart.name()));
}

} // namespace

ui::Button *heroFilledButton(const QString &text, const QString &icon, QWidget *parent)
{
    auto *button = new ui::Button(ui::Button::Kind::Filled, text, parent);
    button->setIconName(icon);
    paintFilled(button);
    ui::onThemeChanged(button, [button] { paintFilled(button); });
    return button;
}

ui::Button *heroOutlinedButton(const QString &text, const QString &icon, QWidget *parent)
{
    auto *button = new ui::Button(ui::Button::Kind::Outlined, text, parent);
    button->setIconName(icon);
    const auto paint = [button] {
        const QColor onGradient = ui::currentTheme().brand.onGradient;
        button->setContentColors(onGradient, ui::withAlpha(onGradient, kHalfAlpha));
    };
    paint();
    ui::onThemeChanged(button, paint);
    return button;
}

} // namespace kelza
