#pragma once

#include "platform/providers/container_thread.h"
#include "platform/providers/provider_element.h"
#include "platform/providers/provider_key.h"
#include "platform/providers/provider_subscription.h"
#include "platform/providers/ref.h"

#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelza {

// Holds the entries of every provider read in it: one container per run of the application, one
// per test. Everything happens on the thread that owns the container (the UI thread).
//
//   ProviderContainer container;
//   container.overrideWith(apiClientProvider, fakeClient);      // tests: before the first read
//   auto client = container.read(apiClientProvider);
//   auto sub = container.listen(teamProvider(12), [](const AsyncValue<Team> &team) { ... });
//   container.invalidate(teamProvider(12));                       // refetch, or drop if unlistened
//
// Destroying the container disposes every entry in reverse dependency order: an entry is disposed
// before whatever it watches, and otherwise the latest created first. Entries marked dirty build
// again in dependency order (what they watch first), so a listener never sees a value built from
// old and new inputs at once. Listeners are told once the builds under way are over, what is
// watched first; what they change is told in turn. A listener or an onDispose callback may dispose
// or destroy the container.
class ProviderContainer
{
public:
    ProviderContainer();
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    // The provider's current value, building it first when needed. Reading an auto-dispose
    // provider without listening to it keeps it only until the next event-loop turn.
    template<typename P>
    auto read(const P &provider)
    {
        return P::valueOf(*obtain(provider));
    }

    // Calls onChange(state) after every change of the provider's state (not for the current one:
    // read it from the handle). See ProviderSubscription.
    template<typename P, typename OnChange>
    ProviderSubscription<typename P::State> listen(const P &provider, OnChange onChange)
    {
        return listenWith(nullptr, provider, std::move(onChange));
    }

    // The same, for a QObject (a widget): the listening also ends when `context` is destroyed, and
    // onChange is never called after that.
    template<typename P, typename OnChange>
    ProviderSubscription<typename P::State> listen(QObject *context, const P &provider, OnChange onChange)
    {
        return listenWith(context, provider, std::move(onChange));
    }

    // A listened entry builds again (a future or stream provider keeping its data meanwhile) at the
    // next event-loop turn or read; an entry nobody listens to is dropped. Given a family, every
    // member of it.
    template<typename P>
    void invalidate(const P &provider)
    {
        if constexpr (requires { typename P::FamilyCreate; }) {
            const std::weak_ptr<const void> alive = m_lifetime;
            for (const auto &element : membersOf(&provider)) {
                if (alive.expired())
                    return;
                invalidateElement(*element);
            }
        } else if (const auto element = find(provider.key())) {
            invalidateElement(*element);
        }
    }

    // Whether the provider currently has an entry.
    template<typename P>
    bool contains(const P &provider) const
    {
        if constexpr (requires { typename P::FamilyCreate; })
            return !membersOf(&provider).empty();
        else
            return find(provider.key()) != nullptr;
    }

    // Replaces what a provider builds, for tests: a value, or a function with the provider's
    // create signature (for a family: the family's). Must come before the provider's first read.
    template<typename P, typename Replacement>
    void overrideWith(const P &provider, Replacement replacement)
    {
        if (contains(provider))
            throw std::logic_error("override of a provider that is already built");
        if constexpr (requires { typename P::FamilyCreate; }) {
            m_familyOverrides[&provider] = std::make_shared<const typename P::FamilyCreate>(std::move(replacement));
        } else if constexpr (std::is_constructible_v<typename P::Create, Replacement>) {
            m_overrides[provider.key()] = std::make_shared<const typename P::Create>(std::move(replacement));
        } else {
            m_overrides[provider.key()] =
                std::make_shared<const typename P::Create>(P::fromValue(std::move(replacement)));
        }
    }

    // Disposes every entry, in reverse dependency order; the container is unusable afterwards.
    void dispose();

private:
    friend class Ref;
    friend class ProviderElementBase;

    // Listeners are told once the outermost batch ends: every build runs in one, and so do the
    // flush of dirty entries, disposals and the telling itself.
    class Batch
    {
    public:
        explicit Batch(ProviderContainer &container);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ProviderContainer &m_container;
        std::weak_ptr<const void> m_alive;
    };

    // Only the creation of a missing entry depends on the provider's type; the rest is done by
    // existingForRead and mountForRead.
    template<typename P>
    std::shared_ptr<typename P::Element> obtain(const P &provider)
    {
        const ProviderKey key = provider.key();
        auto element = existingForRead(key);
        if (!element) {
            element = mountForRead(std::make_shared<typename P::Element>(
                *this, key, provider.definition().isAutoDispose(), createFor(provider.definition())));
        }
        return std::static_pointer_cast<typename P::Element>(element);
    }

    template<typename D>
    typename D::Create createFor(const D &definition) const
    {
        using Create = typename D::Create;
        const ProviderKey key = definition.key();
        if (const void *replacement = overrideOf(key))
            return *static_cast<const Create *>(replacement);
        if (const void *familyReplacement = familyOverrideOf(key))
            return definition.bindFamilyCreate(familyReplacement);
        return definition.create();
    }

    template<typename P, typename OnChange>
    ProviderSubscription<typename P::State> listenWith(QObject *context, const P &provider, OnChange onChange)
    {
        using State = typename P::State;
        std::shared_ptr<ProviderElement<State>> element = obtain(provider);
        auto listener = element->addListener(std::function<void(const State &)>(std::move(onChange)), context);
        return ProviderSubscription<State>(element, std::move(listener));
    }

    template<typename P>
    auto watchFrom(ProviderElementBase &dependent, const P &provider)
    {
        const auto element = obtain(provider);
        dependent.addDependency(*element, P::watchesNotifierOnly);
        return P::valueOf(*element);
    }

    std::shared_ptr<ProviderElementBase> find(const ProviderKey &key) const;
    // The entry of `key` brought up to date for a reader, or null when there is none. Throws
    // std::logic_error once the container is disposed.
    std::shared_ptr<ProviderElementBase> existingForRead(const ProviderKey &key);
    // Mounts a new entry and builds it for a reader; returns it.
    std::shared_ptr<ProviderElementBase> mountForRead(std::shared_ptr<ProviderElementBase> element);
    // What overrideWith put in place of the create function of `key` (a `const Create *`), or null.
    const void *overrideOf(const ProviderKey &key) const;
    // The same for the family of a family member (a `const FamilyCreate *`), or null.
    const void *familyOverrideOf(const ProviderKey &key) const;
    std::vector<std::shared_ptr<ProviderElementBase>> membersOf(const void *family) const;
    void mount(const std::shared_ptr<ProviderElementBase> &element);
    void invalidateElement(ProviderElementBase &element);
    void drop(ProviderElementBase &element);
    void scheduleFlush(ProviderElementBase &element);
    void flushDirty();
    // Queues the listeners of `element` to be told its current state.
    void tell(ProviderElementBase &element);
    void tellListeners();
    // `element` was read while it was building: the build that read it is refused.
    void refuseRead(ProviderElementBase &element);
    void post(std::function<void()> task);
    const std::shared_ptr<ContainerThread> &thread() const { return m_thread; }
    quint64 nextSequence() { return ++m_sequence; }

    QObject m_context;
    std::shared_ptr<ContainerThread> m_thread;
    // Expires when the container is destroyed, which a listener or an onDispose callback may do.
    std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
    std::unordered_map<ProviderKey, std::shared_ptr<ProviderElementBase>, ProviderKeyHash> m_elements;
    std::vector<std::weak_ptr<ProviderElementBase>> m_dirty;
    std::vector<std::weak_ptr<ProviderElementBase>> m_toTell;
    // The entries building, the innermost last.
    std::vector<ProviderElementBase *> m_building;
    std::unordered_map<ProviderKey, std::shared_ptr<const void>, ProviderKeyHash> m_overrides;
    std::unordered_map<const void *, std::shared_ptr<const void>> m_familyOverrides;
    quint64 m_sequence = 0;
    int m_batchDepth = 0;
    bool m_flushPending = false;
    bool m_disposing = false;
};

// Ref's templates need the whole container.

template<typename P>
auto Ref::watch(const P &provider)
{
    return container().watchFrom(element(), provider);
}

template<typename P>
auto Ref::read(const P &provider)
{
    return container().read(provider);
}

template<typename P, typename OnChange>
void Ref::listen(const P &provider, OnChange onChange)
{
    auto subscription =
        std::make_shared<ProviderSubscription<typename P::State>>(container().listen(provider, std::move(onChange)));
    onDispose([subscription] { subscription->close(); });
}

template<typename P>
void Ref::invalidate(const P &provider)
{
    container().invalidate(provider);
}

} // namespace kelza
