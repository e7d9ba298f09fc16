#pragma once

#include "core/sync/sync_status.h"
#include "platform/providers/provider.h"
#include "platform/system/sleeper.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelza {

class Clock;

// Starts the sync again after a run that ended in `error` or `offline`: first after
// 15 s, then after twice the previous wait, never more than 5 min; a run that ends
// in `idle` brings the wait back to 15 s. While writes made offline wait in the outbox
// the server's return is looked for sooner: 2 s, then twice the previous wait, never
// more than 10 s; a longer wait under way when writes are queued is cut to 2 s.
// runNow() (a click on the banner) starts a
// run at once in place of the pending wait. The schedule only starts runs: whether
// one may run (one at a time) is the sync service's affair. It tells `changed` when a
// wait starts or ends, and when the pending retry is due.
class SyncRetrySchedule final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds firstDelay = std::chrono::seconds(15);
    static constexpr std::chrono::milliseconds maxDelay = std::chrono::minutes(5);
    static constexpr std::chrono::milliseconds firstWritesDelay = std::chrono::seconds(2);
    static constexpr std::chrono::milliseconds maxWritesDelay = std::chrono::seconds(10);

    // `startRun` starts one run without waiting for it; `sleeper` must outlive the
    // waits it is given. `clock` (the system clock when none) dates the pending retry; it
    // must outlive the schedule.
    SyncRetrySchedule(std::shared_ptr<Sleeper> sleeper, std::function<void()> startRun, const Clock *clock = nullptr,
                      QObject *parent = nullptr);

    // The wait before the retry that follows `failures` failed runs in a row (1 or more),
    // with or without writes waiting in the outbox.
    static std::chrono::milliseconds delayAfter(int failures, bool writesWaiting = false);

    // Whether writes made offline wait in the outbox.
    void setWritesWaiting(bool waiting);

    // Tells the schedule each status the sync service publishes. An `error` that comes
    // with `retryAt` (a run whose only failures were resources on their own schedule)
    // waits until then, unless writes wait in the outbox.
    void statusChanged(SyncStatus status, const std::optional<QDateTime> &retryAt = std::nullopt);
    // Starts a run now; a pending wait is dropped.
    void runNow();

    // Whether a retry is waiting, and how many runs in a row have failed.
    bool isWaiting() const { return m_waiting; }
    int failures() const { return m_failures; }
    // When the pending retry starts; none while no retry waits.
    std::optional<QDateTime> nextRunAt() const;

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> wait(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds delay,
                              QPointer<SyncRetrySchedule> self, quint64 generation);
    void waitEnded(quint64 generation);
    void setWaiting(bool waiting);
    void startWait(std::chrono::milliseconds delay);

    std::shared_ptr<Sleeper> m_sleeper;
    std::function<void()> m_startRun;
    const Clock &m_clock;
    QDateTime m_nextRunAt;
    int m_failures = 0;
    bool m_waiting = false;
    bool m_writesWaiting = false;
    // Changed when a pending wait is dropped: the wait, once over, starts nothing.
    quint64 m_generation = 0;
};

// The sleeper the shell's sync retries wait on. Apart from sleeperProvider: tests run
// request retries straight through, but step these waits themselves.
extern const Provider<std::shared_ptr<Sleeper>> syncRetrySleeperProvider;

} // namespace kelza
