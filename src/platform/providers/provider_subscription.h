#pragma once

#include "platform/providers/provider_element.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace kelza {

// A listener on one provider entry, from ProviderContainer::listen. Move-only; the listening ends
// when the handle is closed or destroyed, or when the QObject given to listen() is destroyed,
// whichever comes first. While it is open the entry is kept (auto-dispose entries included).
//
// A screen keeps the handle as a member, so it ends with the screen:
//
//   m_team = container.listen(this, teamProvider(id), [this](const AsyncValue<Team> &team) { render(team); });
//   render(m_team.read());
template<typename S>
class [[nodiscard]] ProviderSubscription
{
public:
    using Listener = typename ProviderElement<S>::Listener;

    ProviderSubscription() = default;
    ProviderSubscription(std::weak_ptr<ProviderElement<S>> element, std::shared_ptr<Listener> listener)
        : m_element(std::move(element))
        , m_listener(std::move(listener))
    { }
    ~ProviderSubscription() { close(); }

    ProviderSubscription(ProviderSubscription &&other) noexcept
        : m_element(std::exchange(other.m_element, {}))
        , m_listener(std::exchange(other.m_listener, {}))
    { }

    ProviderSubscription &operator=(ProviderSubscription &&other) noexcept
    {
        if (this != &other) {
            close();
            m_element = std::exchange(other.m_element, {});
            m_listener = std::exchange(other.m_listener, {});
        }
        return *this;
    }

    ProviderSubscription(const ProviderSubscription &) = delete;
    ProviderSubscription &operator=(const ProviderSubscription &) = delete;

    bool isActive() const { return m_listener && m_listener->active && !m_element.expired(); }

    // The current state, brought up to date first. Throws std::logic_error once closed or while the
    // entry is building, and what a plain provider's create function threw.
    S read() const
    {
        const auto element = m_element.lock();
        if (!element || !m_listener || !m_listener->active)
            throw std::logic_error("read from a closed provider subscription");
        // As a read from the container: a listener told meanwhile may close this handle and
        // invalidate the entry, which then builds again rather than going under the reader.
        const ProviderElementBase::ReadPin pin(*element);
        element->flushForRead();
        return element->state();
    }

    void close()
    {
        if (!m_listener)
            return;
        if (const auto element = m_element.lock())
            element->removeListener(m_listener);
        m_listener.reset();
        m_element.reset();
    }

private:
    std::weak_ptr<ProviderElement<S>> m_element;
    std::shared_ptr<Listener> m_listener;
};

} // namespace kelza
