#include "platform/routing/pop_completion.h"

namespace kelza {

void PopCompletion::complete(std::any value)
{
    if (m_done)
        return;
    m_done = true;
    m_value = std::move(value);
    if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

} // namespace kelza
