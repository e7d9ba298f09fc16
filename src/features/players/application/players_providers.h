#pragma once

#include "core/network/api_client_provider.h"
#include "features/players/data/players_repository.h"
#include "platform/providers/providers.h"

#include <memory>

namespace kelza {

inline const Provider<std::shared_ptr<PlayersRepository>> playersRepositoryProvider{
    [](Ref &ref) { return std::make_shared<PlayersRepository>(ref.watch(apiClientProvider)); }};

// Users live only while a screen watches them: every entry is dropped with its last
// listener, and screens that change a user invalidate these entries.

inline const FutureProviderFamily<PlayerUser, qint64> userDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<PlayerUser> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->user(id);
    }};

// One page of the users list; equal queries share one entry and one request.
inline const FutureProviderFamily<UserPage, UserQuery> usersPageProvider{
    autoDispose, [](Ref &ref, UserQuery query) -> QCoro::Task<UserPage> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->users(std::move(query));
    }};

inline const FutureProviderFamily<UserStats, qint64> userStatsProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<UserStats> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->statistics(id);
    }};

inline const FutureProviderFamily<QList<PlayerPosition>, qint64> userPositionsProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<QList<PlayerPosition>> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->positions(id);
    }};

inline const FutureProviderFamily<QList<Skill>, qint64> userPerformancesProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<QList<Skill>> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->performances(id);
    }};

} // namespace kelza
