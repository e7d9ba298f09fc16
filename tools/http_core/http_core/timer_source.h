#pragma once

#include <QList>

#include <chrono>
#include <functional>
#include <memory>

namespace kelza::httpcore {

// A one-shot timer made once and started again as often as needed; destroying it stops it.
class RestartableTimer
{
public:
    virtual ~RestartableTimer() = default;
    // (Re)starts the wait: the timer fires once `wait` has passed from now, unless it is
    // started again or stopped before.
    virtual void start(std::chrono::milliseconds wait) = 0;
    virtual void stop() = 0;
};

// Where the server's waits come from (answer delays, idle time-outs): Qt timers by
// default, a hand-driven source in tests.
class TimerSource
{
public:
    virtual ~TimerSource() = default;
    // A stopped timer that calls `fire` each time it falls due.
    [[nodiscard]] virtual std::unique_ptr<RestartableTimer> create(std::function<void()> fire) = 0;
};

// Qt timers of the calling thread: one QTimer for each timer made, reused at each start.
class QtTimerSource final : public TimerSource
{
public:
    std::unique_ptr<RestartableTimer> create(std::function<void()> fire) override;
};

// Timers that fire only when the time is advanced by hand.
class ManualTimerSource final : public TimerSource
{
public:
    ManualTimerSource();
    ~ManualTimerSource() override;

    std::unique_ptr<RestartableTimer> create(std::function<void()> fire) override;

    // Moves the time forward, firing every timer that falls due on the way, in order.
    void advance(std::chrono::milliseconds step);
    // Timers started and not yet fired or stopped.
    int pendingCount() const;
    // Timers made and not yet destroyed.
    int timerCount() const;
    // The waits asked for, in order, fired or not.
    QList<std::chrono::milliseconds> requestedWaits() const;

private:
    struct State;
    class Timer;

    // Shared with the timers, which may outlive this source.
    std::shared_ptr<State> m_state;
};

} // namespace kelza::httpcore
