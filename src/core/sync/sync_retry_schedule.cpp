#include "core/sync/sync_retry_schedule.h"

#include "platform/async/ui_task.h"

#include <QPointer>

#include <algorithm>

namespace kelza {

SyncRetrySchedule::SyncRetrySchedule(std::shared_ptr<Sleeper> sleeper, std::function<void()> startRun, QObject *parent)
    : QObject(parent)
    , m_sleeper(std::move(sleeper))
    , m_startRun(std::move(startRun))
{ }

std::chrono::milliseconds SyncRetrySchedule::delayAfter(int failures)
{
    std::chrono::milliseconds delay = firstDelay;
    for (int i = 1; i < failures && delay < maxDelay; ++i)
        delay *= 2;
    return std::min(delay, maxDelay);
}

void SyncRetrySchedule::statusChanged(SyncStatus status)
{
    switch (status) {
    case SyncStatus::syncing:
        return;
    case SyncStatus::idle:
        m_failures = 0;
        m_waiting = false;
        ++m_generation;
        return;
    case SyncStatus::offline:
    case SyncStatus::error:
        // One wait at a time: a failure published while a retry waits changes nothing.
        if (m_waiting)
            return;
        ++m_failures;
        m_waiting = true;
        startDetached(wait(m_sleeper, delayAfter(m_failures), QPointer<SyncRetrySchedule>(this), m_generation),
                      "wait before a sync retry");
        return;
    }
}

void SyncRetrySchedule::runNow()
{
    m_waiting = false;
    ++m_generation;
    m_startRun();
}

QCoro::Task<> SyncRetrySchedule::wait(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds delay,
                                      QPointer<SyncRetrySchedule> self, quint64 generation)
{
    co_await sleeper->sleep(delay);
    if (self)
        self->waitEnded(generation);
}

void SyncRetrySchedule::waitEnded(quint64 generation)
{
    if (generation != m_generation)
        return;
    m_waiting = false;
    m_startRun();
}

const Provider<std::shared_ptr<Sleeper>> syncRetrySleeperProvider{
    [](Ref &) -> std::shared_ptr<Sleeper> { return std::make_shared<TimerSleeper>(); }};

} // namespace kelza
