#pragma once

#include <functional>

namespace kelza {

// An open subscription to a stream or a signal. Move-only; the subscription ends when the handle
// is cancelled or destroyed, whichever comes first. A default-constructed handle holds nothing.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel);
    ~Subscription();

    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;

    void cancel();
    bool isActive() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

} // namespace kelza
