#include "platform/providers/subscription.h"

#include <utility>

namespace kelza {

Subscription::Subscription(std::function<void()> cancel)
    : m_cancel(std::move(cancel))
{ }

Subscription::~Subscription()
{
    cancel();
}

Subscription::Subscription(Subscription &&other) noexcept
    : m_cancel(std::exchange(other.m_cancel, {}))
{ }

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

void Subscription::cancel()
{
    if (auto cancel = std::exchange(m_cancel, {}))
        cancel();
}

} // namespace kelza
