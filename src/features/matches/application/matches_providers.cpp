#include "features/matches/application/matches_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/matches/data/match_extras_repository.h"
#include "features/matches/data/matches_repository.h"

#include <QCoro/QCoroTask>

namespace kelza {

const Provider<std::shared_ptr<MatchesRepository>> matchesRepositoryProvider{[](Ref &ref) {
    return std::make_shared<MatchesRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

const SyncResourceDeclaration matchesSyncResource = [](Ref &) { return MatchesRepository::syncResource(); };

const Provider<std::shared_ptr<MatchExtrasRepository>> matchExtrasRepositoryProvider{
    [](Ref &ref) { return std::make_shared<MatchExtrasRepository>(*ref.watch(apiClientProvider)); }};

const FutureProviderFamily<MatchOverview, qint64> matchOverviewProvider{
    autoDispose, [](Ref &ref, qint64 matchId) -> QCoro::Task<MatchOverview> {
        const std::shared_ptr<MatchExtrasRepository> repository = ref.watch(matchExtrasRepositoryProvider);
        co_return co_await repository->overview(matchId);
    }};

const StateProvider<int> matchChangesProvider{[](Ref &) { return 0; }};

void matchChanged(ProviderContainer &container, qint64 matchId)
{
    container.invalidate(matchOverviewProvider(matchId));
    container.read(matchChangesProvider.notifier())->update([](int changes) { return changes + 1; });
}

const FutureProviderFamily<QList<OfficialCandidate>, QString> officialsProvider{
    autoDispose, [](Ref &ref, QString poste) -> QCoro::Task<QList<OfficialCandidate>> {
        const std::shared_ptr<MatchExtrasRepository> repository = ref.watch(matchExtrasRepositoryProvider);
        co_return co_await repository->usersByPoste(poste);
    }};

} // namespace kelza
