#include "platform/async/bounded_wait.h"

#include "platform/async/detached_task.h"
#include "platform/async/exception_description.h"
#include "platform/system/sleeper.h"

#include <QObject>

#include <coroutine>
#include <exception>
#include <utility>

namespace kelza {

namespace {

// What the task and the clock tell the waiting coroutine; the first to end resumes it.
struct Race
{
    std::coroutine_handle<> waiter;
    bool taskEnded = false;
    bool timeUp = false;
    std::exception_ptr error;
    // Destroyed when the task ends: the clock's wait ends with it.
    std::unique_ptr<QObject> taskRunning = std::make_unique<QObject>();
    const char *what;

    void resumeWaiter()
    {
        if (const std::coroutine_handle<> waiting = std::exchange(waiter, {}))
            waiting.resume();
    }
};

// The waiting coroutine's part in the race. It holds nothing that a destructor must free:
// GCC 12 destroys twice an aggregate temporary of a full-expression holding co_await, so the
// race is kept by a named local of the waiting coroutine instead.
class RaceEnd
{
public:
    explicit RaceEnd(Race &race)
        : m_race(race)
    { }

    bool await_ready() const noexcept { return m_race.taskEnded || m_race.timeUp; }
    void await_suspend(std::coroutine_handle<> waiting) const noexcept { m_race.waiter = waiting; }
    void await_resume() const noexcept { }

private:
    Race &m_race;
};

// Nobody waits for the task any more: its error is only logged.
void logLateError(const char *what, const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (...) {
        qWarning("kelza: %s ended late with %s", what, qPrintable(describeCurrentException()));
    }
}

QCoro::Task<> runTask(QCoro::Task<> task, std::shared_ptr<Race> race)
{
    std::exception_ptr error;
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    race->taskEnded = true;
    race->taskRunning.reset();
    if (!race->timeUp) {
        race->error = error;
        race->resumeWaiter();
    } else if (error) {
        logLateError(race->what, error);
    }
}

QCoro::Task<> runClock(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds limit, std::shared_ptr<Race> race)
{
    co_await sleeper->sleepWhileAlive(limit, race->taskRunning.get());
    if (race->taskEnded)
        co_return;
    race->timeUp = true;
    race->resumeWaiter();
}

} // namespace

QCoro::Task<bool> endsWithin(QCoro::Task<> task, std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds limit,
                             const char *what)
{
    auto race = std::make_shared<Race>();
    race->what = what;
    startDetached(runTask(std::move(task), race), what);
    if (!race->taskEnded) {
        startDetached(runClock(std::move(sleeper), limit, race), "time limit of a wait");
        co_await RaceEnd(*race);
    }
    if (!race->taskEnded)
        co_return false;
    if (race->error)
        std::rethrow_exception(race->error);
    co_return true;
}

} // namespace kelza
