#pragma once

#include <QList>

#include <chrono>
#include <functional>
#include <memory>

namespace kelza::httpcore {

// A started one-shot timer; destroying it cancels it.
class PendingTimer
{
public:
    virtual ~PendingTimer() = default;
};

// Where the server's waits come from (answer delays, idle time-outs): Qt timers by
// default, a hand-driven source in tests.
class TimerSource
{
public:
    virtual ~TimerSource() = default;
    // Calls `fire` once `wait` has passed, unless the returned timer was destroyed before.
    [[nodiscard]] virtual std::unique_ptr<PendingTimer> start(std::chrono::milliseconds wait,
                                                              std::function<void()> fire) = 0;
};

// Qt timers of the calling thread.
class QtTimerSource final : public TimerSource
{
public:
    std::unique_ptr<PendingTimer> start(std::chrono::milliseconds wait, std::function<void()> fire) override;
};

// Timers that fire only when the time is advanced by hand.
class ManualTimerSource final : public TimerSource
{
public:
    ManualTimerSource();
    ~ManualTimerSource() override;

    std::unique_ptr<PendingTimer> start(std::chrono::milliseconds wait, std::function<void()> fire) override;

    // Moves the time forward, firing every timer that falls due on the way, in order.
    void advance(std::chrono::milliseconds step);
    int pendingCount() const;
    // The waits asked for, in order, fired or not.
    QList<std::chrono::milliseconds> requestedWaits() const { return m_requested; }

private:
    struct Entry;
    class Handle;

    std::chrono::milliseconds m_now{0};
    quint64 m_nextId = 0;
    // Shared with the handles, which may outlive this source.
    std::shared_ptr<QList<Entry>> m_entries;
    QList<std::chrono::milliseconds> m_requested;
};

} // namespace kelza::httpcore
