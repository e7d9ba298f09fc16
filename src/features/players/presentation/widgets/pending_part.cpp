/*
 * Makes an unparented view, for the caller to place, that starts in its error state when an error
 * is given and in its loading state otherwise.
 */
#include "features/players/presentation/widgets/pending_part.h"

#include "platform/ui/async_view.h"

namespace kelza {

ui::AsyncView *pendingPart(const std::exception_ptr &error, int placeholderHeight, std::function<void()> retry,
                           std::function<QWidget *()> errorView)
{
    auto *view = new ui::AsyncView;
    view->setStandardStates(1, placeholderHeight, std::move(retry));
    // `errorView` takes no argument, so the wrapper drops the exception.
    if (errorView)
        view->setErrorFactory([errorView = std::move(errorView)](std::exception_ptr) { return errorView(); });
    if (error)
        view->showError(error);
    else
        view->showLoading();
    return view;
}

} // namespace kelza
