#include "support/virtual_sleeper.h"

#include "support/virtual_clock.h"

#include <algorithm>

namespace kelza::test {

VirtualSleeper::VirtualSleeper(Mode mode, VirtualClock *clock)
    : m_mode(mode)
    , m_clock(clock)
{ }

QCoro::Task<> VirtualSleeper::sleep(std::chrono::milliseconds duration)
{
    m_requested.append(duration);
    const std::chrono::milliseconds due = m_now + std::max(duration, std::chrono::milliseconds(0));
    if (m_mode == Mode::Immediate) {
        moveTo(due);
        co_return;
    }
    // Named: GCC 12 destroys twice an aggregate temporary of a full-expression holding co_await.
    WaitAwaiter wait{this, due};
    co_await wait;
}

void VirtualSleeper::WaitAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    sleeper->m_pending.append(PendingWait{due, sleeper->m_nextOrder++, handle});
}

void VirtualSleeper::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds target = m_now + step;
    for (;;) {
        auto next =
            std::min_element(m_pending.begin(), m_pending.end(), [](const PendingWait &a, const PendingWait &b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        if (next == m_pending.end() || next->due > target)
            break;
        const PendingWait wait = *next;
        m_pending.erase(next);
        moveTo(wait.due);
        wait.handle.resume();
    }
    moveTo(target);
}

void VirtualSleeper::completeAll()
{
    if (m_pending.isEmpty())
        return;
    const auto latest = std::max_element(m_pending.begin(), m_pending.end(),
                                         [](const PendingWait &a, const PendingWait &b) { return a.due < b.due; });
    advance(latest->due - m_now);
}

void VirtualSleeper::moveTo(std::chrono::milliseconds time)
{
    if (m_clock)
        m_clock->advance(time - m_now);
    m_now = time;
}

} // namespace kelza::test
