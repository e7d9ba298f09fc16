#pragma once

#include "platform/providers/provider_container.h"
#include "platform/providers/provider_subscription.h"
#include "platform/providers/state_notifier_provider.h"

#include <QObject>

#include <functional>

// The filter an administration list shows, held by its state provider: read, written whole or
// changed (the filter's copyWith: back to page 1 unless a page is given). Every write fetches
// the list again and calls `onWritten` with the filter written, until `owner` goes.
//
//   , m_filter(this, container, adminTeamsFilterProvider, [this](const AdminListFilter &f) { show(f); })
//   ...
//   m_list->onPage([this](qint64 page) { m_filter.change({.page = page}); });
//   connect(m_reset, &QPushButton::clicked, this, [this] { m_filter.update(AdminListFilter()); });
namespace kelza {

template<typename F>
class AdminFilterState
{
    // The argument of F::copyWith (its changes).
    template<typename C>
    static C changesOf(F (F::*)(const C &) const);

public:
    using Changes = decltype(changesOf(&F::copyWith));

    AdminFilterState(QObject *owner, ProviderContainer &container, const StateProvider<F> &provider,
                     std::function<void(const F &filter)> onWritten)
        : m_container(container)
        , m_provider(provider)
        , m_subscription(container.listen(owner, provider, std::move(onWritten)))
    { }

    F current() const { return m_container.read(m_provider); }
    void update(const F &filter) const { m_container.read(m_provider.notifier())->setState(filter); }
    void change(const Changes &changes) const { update(current().copyWith(changes)); }

private:
    ProviderContainer &m_container;
    StateProvider<F> m_provider;
    ProviderSubscription<F> m_subscription;
};

} // namespace kelza
