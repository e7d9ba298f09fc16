#include "platform/async/detached_task.h"

#include "platform/async/exception_description.h"

#include <QLoggingCategory>

namespace kelza {

namespace {

Q_LOGGING_CATEGORY(lcDetached, "kelza.async")

QCoro::Task<> guardDetached(QCoro::Task<> task, const char *what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qCWarning(lcDetached).noquote() << what << "ended with" << describeCurrentException();
    }
}

} // namespace

void startDetached(QCoro::Task<> task, const char *what)
{
    // Dropping the returned task detaches it: the frame frees itself when done.
    guardDetached(std::move(task), what);
}

} // namespace kelza
