#pragma once

#include "platform/providers/provider_element.h"
#include "platform/providers/ref.h"
#include "platform/providers/subscription.h"

#include <functional>
#include <memory>
#include <stdexcept>

namespace kelza {

// The entry of a StateNotifierProvider<N>: the notifier object and its current state. A change of
// state tells the watchers of the state; only a new notifier (a rebuild) tells the watchers of the
// notifier.
template <typename N>
class NotifierElement final : public ProviderElement<typename N::State> {
public:
    using State = typename N::State;
    using Create = std::function<std::shared_ptr<N>(Ref &)>;

    NotifierElement(ProviderContainer &container, ProviderKey key, bool autoDispose, Create create)
        : ProviderElement<State>(container, std::move(key), autoDispose)
        , create_(std::move(create))
    {
    }

    std::shared_ptr<N> notifier() const
    {
        this->state(); // throws what the create function threw
        return notifier_;
    }

protected:
    void build(const std::shared_ptr<Ref> &ref) override
    {
        try {
            notifier_ = create_(*ref);
            if (!notifier_)
                throw std::logic_error("a state-notifier provider returned no notifier");
            changes_ = notifier_->changes().listen([this](const State &state) { this->setState(state); });
            this->setState(notifier_->state());
        } catch (...) {
            notifier_.reset();
            this->setError(std::current_exception());
        }
    }

    void releaseBuild() override { changes_.cancel(); }

private:
    Create create_;
    std::shared_ptr<N> notifier_;
    Subscription changes_;
};

} // namespace kelza
