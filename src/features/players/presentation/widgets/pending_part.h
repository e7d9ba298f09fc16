#pragma once

#include "platform/ui/async_view.h"

#include <exception>
#include <functional>

namespace kelza {

// A part of a page whose value has not come yet: the kit's placeholder `placeholderHeight`
// high while it loads and, once it failed, the view `errorView` makes, or without one the
// kit's error panel whose "Réessayer" runs `retry` (no button without a retry).
ui::AsyncView *pendingPart(const std::exception_ptr &error, int placeholderHeight, std::function<void()> retry = {},
                           std::function<QWidget *()> errorView = {});

} // namespace kelza
