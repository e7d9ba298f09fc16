#pragma once

#include "platform/ui/button.h"

#include <functional>

namespace kelza {

// A button of the competition page's tabs, named `name`, with `icon` before its text when
// one is given, that runs `run` when clicked (nothing when `run` is empty).
ui::Button *tabActionButton(ui::Button::Kind kind, const QString &name, const QString &text, const QString &icon,
                            std::function<void()> run);

} // namespace kelza
