#include "platform/async/ui_task.h"

#include "platform/async/exception_description.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

namespace kelza {

namespace {

Q_LOGGING_CATEGORY(lcTask, "kelza.async")

const char *const genericErrorText = "Une erreur est survenue.";

void reportToCaller(const UiTaskErrorHandling &handling)
{
    try {
        if (handling.clearBusy)
            handling.clearBusy();
        if (handling.showError)
            handling.showError(handling.errorText.isEmpty() ? QString::fromUtf8(genericErrorText) : handling.errorText);
    } catch (...) {
        qCWarning(lcTask).noquote() << "error handler of a UI task threw" << describeCurrentException();
    }
}

QCoro::Task<> guardUiTask(QPointer<QObject> context, QCoro::Task<> task, UiTaskErrorHandling handling)
{
    bool failed = false;
    try {
        co_await std::move(task);
    } catch (...) {
        failed = true;
        qCWarning(lcTask).noquote() << "UI task ended with" << describeCurrentException();
    }
    if (failed && context)
        reportToCaller(handling);
}

} // namespace

void startUiTask(QObject *context, QCoro::Task<> task, UiTaskErrorHandling handling)
{
    // Dropping the returned task detaches it: the frame frees itself when done.
    guardUiTask(QPointer<QObject>(context), std::move(task), std::move(handling));
}

} // namespace kelza
