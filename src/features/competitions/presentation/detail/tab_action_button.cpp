/*
 * Builds a button and connects its click to a callback, using the button itself as context so the
 * connection ends with it.
 */
#include "features/competitions/presentation/detail/tab_action_button.h"

namespace kelza {

ui::Button *tabActionButton(ui::Button::Kind kind, const QString &name, const QString &text, const QString &icon,
                            std::function<void()> run)
{
    auto *button = new ui::Button(kind, text);
    button->setObjectName(name);
    if (!icon.isEmpty())
        button->setIconName(icon);
    QObject::connect(button, &QPushButton::clicked, button, [run = std::move(run)] {
        // Calling an empty std::function would throw, hence the check.
        if (run)
            run();
    });
    return button;
}

} // namespace kelza
