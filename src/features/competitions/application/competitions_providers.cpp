#include "features/competitions/application/competitions_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/competitions/data/competition_extras_repository.h"
#include "features/competitions/data/competitions_repository.h"

#include <QCoro/QCoroTask>

namespace kelza {

const Provider<std::shared_ptr<CompetitionsRepository>> competitionsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<CompetitionsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

const SyncResourceDeclaration competitionsSyncResource = [](Ref &) { return CompetitionsRepository::syncResource(); };

const Provider<std::shared_ptr<CompetitionExtrasRepository>> competitionExtrasRepositoryProvider{
    [](Ref &ref) { return std::make_shared<CompetitionExtrasRepository>(*ref.watch(apiClientProvider)); }};

const StreamProvider<QList<Competition>> competitionsListProvider{
    autoDispose, [](Ref &ref) { return ref.watch(competitionsRepositoryProvider)->watchAll(); }};

const FutureProviderFamily<Competition, qint64> competitionDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<Competition> {
        const std::shared_ptr<CompetitionsRepository> repository = ref.watch(competitionsRepositoryProvider);
        co_return co_await repository->fetchDetail(id);
    }};

const FutureProviderFamily<CompetitionOverview, qint64> competitionOverviewProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<CompetitionOverview> {
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        co_return co_await repository->overview(id);
    }};

const FutureProviderFamily<TeamSelectionInfo, TeamSelectionKey> teamSelectionProvider{
    autoDispose, [](Ref &ref, TeamSelectionKey key) -> QCoro::Task<TeamSelectionInfo> {
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        co_return co_await repository->teamSelection(key.competitionId, key.teamId);
    }};

const FutureProvider<QList<CompetitionStandings>> globalStandingsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<CompetitionStandings>> {
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        co_return co_await repository->standings();
    }};

const FutureProvider<QList<Competition>> allCompetitionsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<Competition>> {
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        // Named: GCC 12 destroys twice an aggregate temporary of a full-expression holding co_await.
        const CompetitionListFilter every;
        co_return co_await repository->list(every);
    }};

} // namespace kelza
