#pragma once

#include "platform/providers/stream.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace kelza {

namespace detail {
template<typename S>
struct IsPointerLike : std::is_pointer<S>
{ };
template<typename S>
struct IsPointerLike<std::shared_ptr<S>> : std::true_type
{ };
} // namespace detail

// Holds one state value and tells its listeners when it changes; published through a
// StateNotifierProvider. Subclasses change the state with setState().
//
// A state held through a pointer (std::shared_ptr<const S>) has identity: setting the very same
// object again notifies nobody, while a new object notifies even when it is equal in value. Any
// other state type notifies on every setState(). Subclasses may refine this in updateShouldNotify().
template<typename S>
class StateNotifier
{
public:
    using State = S;

    explicit StateNotifier(S initial)
        : m_state(std::move(initial))
    { }
    virtual ~StateNotifier() = default;
    StateNotifier(const StateNotifier &) = delete;
    StateNotifier &operator=(const StateNotifier &) = delete;

    const S &state() const { return m_state; }

    // Every state set after subscribing (not the current one).
    Stream<S> changes() const { return m_changes.stream(); }

protected:
    void setState(S next)
    {
        const bool notify = updateShouldNotify(m_state, next);
        m_state = std::move(next);
        if (notify)
            m_changes.add(m_state);
    }

    virtual bool updateShouldNotify(const S &previous, const S &next) const
    {
        if constexpr (detail::IsPointerLike<S>::value)
            return previous != next;
        else
            return true;
    }

private:
    S m_state;
    StreamController<S> m_changes;
};

// The notifier of a StateProvider: a state anybody holding it may set.
template<typename T>
class StateController : public StateNotifier<T>
{
public:
    using StateNotifier<T>::StateNotifier;
    using StateNotifier<T>::setState;

    template<typename Update>
    void update(Update &&update)
    {
        setState(std::forward<Update>(update)(this->state()));
    }
};

} // namespace kelza
