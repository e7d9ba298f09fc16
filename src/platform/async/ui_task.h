#pragma once

#include "platform/async/detached_task.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QObject;

namespace kelza {

// What a screen does when an exception escapes one of its coroutines.
struct UiTaskErrorHandling
{
    // Clears the caller's busy state (spinner, disabled buttons). Optional.
    std::function<void()> clearBusy;
    // Shows a text to the user (snack bar, error label). Optional.
    std::function<void(const QString &)> showError;
    // The text shown; empty means "Une erreur est survenue.".
    QString errorText;
};

// Runs `task` detached from the caller. Any exception that escapes it, of any
// type, is caught and logged by class name (never with a secret); then, only
// when `context` still exists, the busy state is cleared and the error text
// shown. Nothing ever escapes into the event loop. The callbacks themselves
// must not throw; if they do, the exception is logged and dropped.
//
// `task` must be a member coroutine or a free coroutine taking its data as
// parameters (a lambda coroutine's captures dangle).
void startUiTask(QObject *context, QCoro::Task<> task, UiTaskErrorHandling handling);

} // namespace kelza
