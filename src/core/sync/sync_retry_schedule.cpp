#include "core/sync/sync_retry_schedule.h"

#include "platform/async/detached_task.h"
#include "platform/system/clock.h"

#include <QPointer>

#include <algorithm>

namespace kelza {

SyncRetrySchedule::SyncRetrySchedule(std::shared_ptr<Sleeper> sleeper, std::function<void()> startRun,
                                     const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_sleeper(std::move(sleeper))
    , m_startRun(std::move(startRun))
    , m_clock(clock ? *clock : systemClock())
{ }

std::optional<QDateTime> SyncRetrySchedule::nextRunAt() const
{
    if (!m_waiting)
        return std::nullopt;
    return m_nextRunAt;
}

void SyncRetrySchedule::setWaiting(bool waiting)
{
    m_waiting = waiting;
    Q_EMIT changed();
}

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
        ++m_generation;
        if (m_waiting)
            setWaiting(false);
        return;
    case SyncStatus::offline:
    case SyncStatus::error:
        // One wait at a time: a failure published while a retry waits changes nothing.
        if (m_waiting)
            return;
        ++m_failures;
        m_nextRunAt = m_clock.now().addMSecs(delayAfter(m_failures).count());
        setWaiting(true);
        startDetached(wait(m_sleeper, delayAfter(m_failures), QPointer<SyncRetrySchedule>(this), m_generation),
                      "wait before a sync retry");
        return;
    }
}

void SyncRetrySchedule::runNow()
{
    ++m_generation;
    if (m_waiting)
        setWaiting(false);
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
    setWaiting(false);
    m_startRun();
}

const Provider<std::shared_ptr<Sleeper>> syncRetrySleeperProvider{
    [](Ref &) -> std::shared_ptr<Sleeper> { return std::make_shared<TimerSleeper>(); }};

} // namespace kelza
