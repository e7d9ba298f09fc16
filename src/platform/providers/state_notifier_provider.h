#pragma once

#include "platform/providers/notifier_element.h"
#include "platform/providers/provider_definition.h"
#include "platform/providers/state_notifier.h"

#include <memory>

namespace kelza {

// The notifier object of a StateNotifierProvider, as something to watch or read: watching it
// rebuilds the watcher only when the notifier object is replaced, never on a change of state.
template<typename N>
class NotifierOf
{
public:
    using Definition = ProviderDefinition<NotifierElement<N>, std::function<std::shared_ptr<N>(Ref &)>>;
    using Element = NotifierElement<N>;
    using Create = typename Definition::Create;

    static constexpr bool watchesNotifierOnly = true;

    explicit NotifierOf(const Definition &provider)
        : m_provider(provider)
    { }

    ProviderKey key() const { return m_provider.key(); }
    const Definition &definition() const { return m_provider; }
    static std::shared_ptr<N> valueOf(const Element &element) { return element.notifier(); }

private:
    Definition m_provider;
};

// A StateNotifier subclass N and its state. Watching the provider gives the state (and rebuilds on
// every change of state); notifier() gives the notifier object, to call its operations.
//
//   inline const StateNotifierProvider<AuthNotifier> authNotifierProvider{[](Ref &ref) {
//       return std::make_shared<AuthNotifier>(ref.watch(authRepositoryProvider));
//   }};
//   ref.watch(authNotifierProvider);                        // std::shared_ptr<const AuthState>
//   container.read(authNotifierProvider.notifier())->logout();
template<typename N>
class StateNotifierProvider : public ProviderDefinition<NotifierElement<N>, std::function<std::shared_ptr<N>(Ref &)>>
{
public:
    using Create = std::function<std::shared_ptr<N>(Ref &)>;
    using ProviderDefinition<NotifierElement<N>, Create>::ProviderDefinition;

    NotifierOf<N> notifier() const { return NotifierOf<N>(*this); }

    static Create fromValue(std::shared_ptr<N> notifier)
    {
        return [notifier](Ref &) { return notifier; };
    }
};

// A state anybody may set through its notifier, a StateController<T>:
//
//   inline const StateProvider<int> selectedTabProvider{[](Ref &) { return 0; }};
//   container.read(selectedTabProvider.notifier())->setState(2);
template<typename T>
class StateProvider : public StateNotifierProvider<StateController<T>>
{
public:
    using Create = typename StateNotifierProvider<StateController<T>>::Create;

    explicit StateProvider(std::function<T(Ref &)> initial)
        : StateNotifierProvider<StateController<T>>(controllerOf(std::move(initial)))
    { }

    StateProvider(AutoDisposeTag, std::function<T(Ref &)> initial)
        : StateNotifierProvider<StateController<T>>(autoDispose, controllerOf(std::move(initial)))
    { }

    static Create fromValue(T value)
    {
        return [value](Ref &) { return std::make_shared<StateController<T>>(value); };
    }

private:
    static Create controllerOf(std::function<T(Ref &)> initial)
    {
        return [initial](Ref &ref) { return std::make_shared<StateController<T>>(initial(ref)); };
    }
};

} // namespace kelza
