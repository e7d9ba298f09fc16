#pragma once

#include "platform/system/sleeper.h"

#include <QList>

#include <chrono>
#include <coroutine>
#include <cstdint>

namespace kelza::test {

class VirtualClock;

// A sleeper in virtual time: it records every requested wait and never waits
// on the wall clock. A given VirtualClock moves along with virtual time.
//
// Immediate: every wait completes at once (retries run straight through).
// Manual: waits stay pending until advance() moves virtual time past them
// (debounces, polls). Complete every pending wait before the sleeper dies:
// a coroutine left suspended is never resumed.
class VirtualSleeper final : public Sleeper
{
public:
    enum class Mode { Immediate, Manual };

    explicit VirtualSleeper(Mode mode = Mode::Immediate, VirtualClock *clock = nullptr);

    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;

    // From now on (waits already pending stay so).
    void setMode(Mode mode) { m_mode = mode; }

    // Every wait asked for so far, in order.
    QList<std::chrono::milliseconds> requestedWaits() const { return m_requested; }
    void clearRequestedWaits() { m_requested.clear(); }

    qsizetype pendingCount() const { return m_pending.size(); }
    std::chrono::milliseconds elapsed() const { return m_now; }

    // Moves virtual time forward by `step`, resuming each wait that falls due,
    // earliest first (equal times in request order). Waits requested by the
    // resumed coroutines are honoured within the same step.
    void advance(std::chrono::milliseconds step);
    // Advances to the latest wait pending now, completing every one of them
    // (and any new wait that falls due by then).
    void completeAll();

private:
    struct PendingWait
    {
        std::chrono::milliseconds due;
        std::uint64_t order;
        std::coroutine_handle<> handle;
    };
    struct WaitAwaiter
    {
        VirtualSleeper *sleeper;
        std::chrono::milliseconds due;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept { }
    };

    void moveTo(std::chrono::milliseconds time);

    Mode m_mode;
    VirtualClock *m_clock;
    std::chrono::milliseconds m_now{0};
    std::uint64_t m_nextOrder = 0;
    QList<std::chrono::milliseconds> m_requested;
    QList<PendingWait> m_pending;
};

} // namespace kelza::test
