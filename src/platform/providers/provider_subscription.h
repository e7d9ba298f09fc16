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
//   team_ = container.listen(this, teamProvider(id), [this](const AsyncValue<Team> &team) { render(team); });
//   render(team_.read());
template <typename S>
class [[nodiscard]] ProviderSubscription {
public:
    using Listener = typename ProviderElement<S>::Listener;

    ProviderSubscription() = default;
    ProviderSubscription(std::weak_ptr<ProviderElement<S>> element, std::shared_ptr<Listener> listener)
        : element_(std::move(element))
        , listener_(std::move(listener))
    {
    }
    ~ProviderSubscription() { close(); }

    ProviderSubscription(ProviderSubscription &&other) noexcept
        : element_(std::exchange(other.element_, {}))
        , listener_(std::exchange(other.listener_, {}))
    {
    }

    ProviderSubscription &operator=(ProviderSubscription &&other) noexcept
    {
        if (this != &other) {
            close();
            element_ = std::exchange(other.element_, {});
            listener_ = std::exchange(other.listener_, {});
        }
        return *this;
    }

    ProviderSubscription(const ProviderSubscription &) = delete;
    ProviderSubscription &operator=(const ProviderSubscription &) = delete;

    bool isActive() const { return listener_ && listener_->active && !element_.expired(); }

    // The current state, brought up to date first. Throws std::logic_error once closed, and what a
    // plain provider's create function threw.
    S read() const
    {
        const auto element = element_.lock();
        if (!element || !listener_ || !listener_->active)
            throw std::logic_error("read from a closed provider subscription");
        element->flush();
        return element->state();
    }

    void close()
    {
        if (!listener_)
            return;
        if (const auto element = element_.lock())
            element->removeListener(listener_);
        listener_.reset();
        element_.reset();
    }

private:
    std::weak_ptr<ProviderElement<S>> element_;
    std::shared_ptr<Listener> listener_;
};

} // namespace kelza
