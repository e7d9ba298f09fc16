/*
 * Gives screens access to the players repository as cached, watchable values. Each family keeps
 * one entry per argument, and each entry obtains the shared repository and awaits one of its
 * calls. Because entries watch the repository, and the repository provider watches the API client,
 * a change of client reaches them all. Writing goes the other way: `recordPerformance` calls the
 * repository through the container, then invalidates the entry it affects.
 */
#include "features/players/application/players_providers.h"

#include "core/network/api_client_provider.h"
#include "features/players/data/players_repository.h"

namespace kelza {

const Provider<std::shared_ptr<PlayersRepository>> playersRepositoryProvider{
    [](Ref &ref) { return std::make_shared<PlayersRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<PlayerUser, qint64> userDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<PlayerUser> {
        // The coroutine holds its own shared pointer, so the repository lives until the answer is
        // in, even if the provider is rebuilt meanwhile.
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->user(id);
    }};

const FutureProviderFamily<UserPage, UserQuery> usersPageProvider{
    autoDispose, [](Ref &ref, UserQuery query) -> QCoro::Task<UserPage> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        // `query` is this coroutine's own copy and is not read again, so it can be moved.
        co_return co_await repository->users(std::move(query));
    }};

const FutureProviderFamily<UserStats, qint64> userStatsProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<UserStats> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->statistics(id);
    }};

const FutureProviderFamily<QList<PlayerPosition>, qint64> userPositionsProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<QList<PlayerPosition>> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->positions(id);
    }};

const FutureProviderFamily<QList<Skill>, qint64> userPerformancesProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<QList<Skill>> {
        const std::shared_ptr<PlayersRepository> repository = ref.watch(playersRepositoryProvider);
        co_return co_await repository->performances(id);
    }};

QCoro::Task<> recordPerformance(ProviderContainer *container, NewPerformance performance)
{
    // Read before `performance` is moved away on the next line.
    const qint64 userId = performance.userId;
    co_await container->read(playersRepositoryProvider)->addPerformance(std::move(performance));
    // Reached only when the request succeeded: a failure is thrown out of the wait above and
    // leaves the cached figures alone. The container is used again here, so it must outlive the
    // request.
    container->invalidate(userStatsProvider(userId));
}

} // namespace kelza
