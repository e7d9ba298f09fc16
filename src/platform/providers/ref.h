#pragma once

#include <functional>

namespace kelza {

class ProviderContainer;
class ProviderElementBase;

// What a provider's create function receives: its way into the container while it builds.
//
//   watch(p)      the value of p, and a dependency: when p changes or is invalidated, this
//                 provider is built again;
//   read(p)       the value of p, without a dependency;
//   listen(p, f)  f(value) on every change of p for as long as this build stands;
//   onDispose(f)  f runs once, when this build is replaced or the entry is disposed;
//   invalidate(p), invalidateSelf().
//
// A Ref stands for one build of its entry and lives as long as that build (for a future provider,
// until its task ends too): keep it only in what an onDispose callback stops. Once the build is
// replaced or the entry disposed, every call throws std::logic_error (a future provider's late
// result is dropped anyway). Dependencies belong before a coroutine's first co_await.
class Ref
{
public:
    Ref(ProviderContainer &container, ProviderElementBase &element);
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;

    template<typename P>
    auto watch(const P &provider);
    template<typename P>
    auto read(const P &provider);
    template<typename P, typename OnChange>
    void listen(const P &provider, OnChange onChange);
    template<typename P>
    void invalidate(const P &provider);

    void invalidateSelf();
    void onDispose(std::function<void()> callback);

    // False once this build was replaced or its entry disposed.
    bool mounted() const { return m_element != nullptr; }
    ProviderContainer &container() const;

private:
    friend class ProviderElementBase;
    void detach() { m_element = nullptr; }
    ProviderElementBase &element() const;

    ProviderContainer *m_container;
    ProviderElementBase *m_element;
};

} // namespace kelza
