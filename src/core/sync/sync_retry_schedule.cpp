/*
 * Turns failed statuses into later runs. A failure starts a detached sleep that carries the
 * current generation number; when it ends, a run starts only if that number still stands. Sleeps
 * are not cancelled: a wait is dropped by raising the number.
 */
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

// With no writes waiting, 6 failures double 15 s to 30, 60, 120, 240 and 480 s, cut to 300.
// Leaving the loop at the limit keeps a long row of failures from overflowing.
std::chrono::milliseconds SyncRetrySchedule::delayAfter(int failures, bool writesWaiting)
{
    const std::chrono::milliseconds longest = writesWaiting ? maxWritesDelay : maxDelay;
    std::chrono::milliseconds delay = writesWaiting ? firstWritesDelay : firstDelay;
    for (int i = 1; i < failures && delay < longest; ++i)
        delay *= 2;
    return std::min(delay, longest);
}

void SyncRetrySchedule::setWritesWaiting(bool waiting)
{
    const bool queued = waiting && !m_writesWaiting;
    m_writesWaiting = waiting;
    // A wait of the slower pace is cut short; the next ones follow the quicker pace.
    if (queued && m_waiting && m_nextRunAt > m_clock.now().addMSecs(firstWritesDelay.count())) {
        ++m_generation;
        // This wait counts as the first failure of the quicker pace, so the next failure waits 4
        // s.
        m_failures = 1;
        startWait(firstWritesDelay);
    }
}

void SyncRetrySchedule::startWait(std::chrono::milliseconds delay)
{
    // Set before setWaiting(), whose signal may lead a listener to read nextRunAt().
    m_nextRunAt = m_clock.now().addMSecs(delay.count());
    setWaiting(true);
    startDetached(wait(m_sleeper, delay, QPointer<SyncRetrySchedule>(this), m_generation), "wait before a sync retry");
}

void SyncRetrySchedule::statusChanged(SyncStatus status, const std::optional<QDateTime> &retryAt)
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
        // A date already past gives a wait of 0 ms; the failure is counted either way.
        if (retryAt && !m_writesWaiting)
            startWait(std::chrono::milliseconds(std::max<qint64>(0, m_clock.now().msecsTo(*retryAt))));
        else
            startWait(delayAfter(m_failures, m_writesWaiting));
        return;
    }
}

// The failure count is kept: after two failures, a run started here that fails too waits 60 s at
// the slower pace.
void SyncRetrySchedule::runNow()
{
    ++m_generation;
    if (m_waiting)
        setWaiting(false);
    m_startRun();
}

// Static, with the sleeper owned by the coroutine, because the schedule may be destroyed during
// the sleep.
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
    // Cleared before the run starts: statusChanged() ignores a failure while m_waiting is set, so
    // no further retry would follow.
    setWaiting(false);
    m_startRun();
}

const Provider<std::shared_ptr<Sleeper>> syncRetrySleeperProvider{
    [](Ref &) -> std::shared_ptr<Sleeper> { return std::make_shared<TimerSleeper>(); }};

} // namespace kelza
