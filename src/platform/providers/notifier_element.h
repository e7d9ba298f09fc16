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
template<typename N>
class NotifierElement final : public ProviderElement<typename N::State>
{
public:
    using State = typename N::State;
    using Create = std::function<std::shared_ptr<N>(Ref &)>;

    NotifierElement(ProviderContainer &container, ProviderKey key, bool autoDispose, Create create)
        : ProviderElement<State>(container, std::move(key), autoDispose)
        , m_create(std::move(create))
    { }

    std::shared_ptr<N> notifier() const
    {
        this->state(); // throws what the create function threw
        return m_notifier;
    }

protected:
    void build(const std::shared_ptr<Ref> &ref) override
    {
        try {
            m_notifier = m_create(*ref);
            if (!m_notifier)
                throw std::logic_error("a state-notifier provider returned no notifier");
            m_changes = m_notifier->changes().listen([this](const State &state) { this->setState(state); });
            this->setState(m_notifier->state());
        } catch (...) {
            m_notifier.reset();
            this->setError(std::current_exception());
        }
    }

    void releaseBuild() override { m_changes.cancel(); }

private:
    Create m_create;
    std::shared_ptr<N> m_notifier;
    Subscription m_changes;
};

} // namespace kelza
