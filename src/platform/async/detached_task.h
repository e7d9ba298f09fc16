#pragma once

#include <QCoro/QCoroTask>

namespace kelza {

// Runs `task` detached; an escaping exception is only logged, under `what`
// (a fixed description such as "sync after reconnect", never user data).
// `task` must be a member coroutine or a free coroutine taking its data as
// parameters (a lambda coroutine's captures dangle).
void startDetached(QCoro::Task<> task, const char *what);

} // namespace kelza
