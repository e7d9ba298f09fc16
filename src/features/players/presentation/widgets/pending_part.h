#pragma once

#include <exception>
#include <functional>

class QWidget;

namespace kelza {

namespace ui {
class AsyncView;
} // namespace ui

// A part of a page whose value has not come yet: the kit's placeholder `placeholderHeight`
// high while it loads and, once it failed, the view `errorView` makes, or without one the
// kit's error panel whose "Réessayer" runs `retry` (no button without a retry).
ui::AsyncView *pendingPart(const std::exception_ptr &error, int placeholderHeight, std::function<void()> retry = {},
                           std::function<QWidget *()> errorView = {});

} // namespace kelza
