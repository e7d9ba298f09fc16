#pragma once

#include "platform/providers/future_provider.h"
#include "platform/providers/provider.h"
#include "platform/providers/provider_definition.h"
#include "platform/providers/provider_key.h"
#include "platform/providers/state_notifier_provider.h"
#include "platform/providers/stream_provider.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kelza {

// A provider per argument: family(key) gives the member provider for that key. Keys are value
// objects (operator== and a qHash or std::hash): two members with equal keys are the same entry.
//
//   inline const FutureProviderFamily<Team, qint64> teamProvider{autoDispose,
//       [](Ref &ref, qint64 id) -> QCoro::Task<Team> {
//           auto repository = ref.watch(teamsRepositoryProvider);
//           co_return co_await repository->fetchTeam(id);
//       }};
//   container.read(teamProvider(12));
//
// The create function takes the key BY VALUE: a coroutine keeps its parameters, a reference would
// dangle after the first co_await.
template<typename P, typename Key>
class Family
{
public:
    using Member = P;
    using Result = std::invoke_result_t<const typename P::Create &, Ref &>;
    using FamilyCreate = std::function<Result(Ref &, Key)>;

    explicit Family(FamilyCreate create)
        : m_create(std::move(create))
    { }

    Family(AutoDisposeTag, FamilyCreate create)
        : m_create(std::move(create))
        , m_autoDispose(true)
    { }

    P operator()(Key key) const
    {
        auto arg = std::make_shared<const FamilyArgOf<Key>>(key);
        return P(
            detail::FamilyMemberTag{}, this, std::move(arg), bind(m_create, key), m_autoDispose,
            [key](const void *familyCreate) { return bind(*static_cast<const FamilyCreate *>(familyCreate), key); });
    }

private:
    static typename P::Create bind(FamilyCreate create, Key key)
    {
        return [create = std::move(create), key = std::move(key)](Ref &ref) { return create(ref, key); };
    }

    FamilyCreate m_create;
    bool m_autoDispose = false;
};

template<typename T, typename Key>
using ProviderFamily = Family<Provider<T>, Key>;
template<typename T, typename Key>
using FutureProviderFamily = Family<FutureProvider<T>, Key>;
template<typename T, typename Key>
using StreamProviderFamily = Family<StreamProvider<T>, Key>;
template<typename N, typename Key>
using StateNotifierProviderFamily = Family<StateNotifierProvider<N>, Key>;

} // namespace kelza
