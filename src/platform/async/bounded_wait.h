#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace kelza {

class Sleeper;

// Waits for `task` at most `limit` on `sleeper`; true when the task ended in time, its error
// thrown then. When the time runs out first the wait gives false and the task goes on alone to
// its end: an error it ends with later is only logged, under `what` (a fixed description, never
// user data). The task must keep what it uses alive by itself (see startDetached).
QCoro::Task<bool> endsWithin(QCoro::Task<> task, std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds limit,
                             const char *what);

} // namespace kelza
