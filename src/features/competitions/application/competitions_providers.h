#pragma once

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_providers.h"
#include "features/competitions/data/competition_extras_repository.h"
#include "features/competitions/data/competitions_repository.h"
#include "features/competitions/data/models/competition.h"
#include "features/competitions/data/models/competition_overview.h"
#include "features/competitions/data/models/team_selection_key.h"
#include "platform/providers/providers.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <memory>

namespace kelza {

// The competitions repository of the run (the cached competitions and their deletion).
inline const Provider<std::shared_ptr<CompetitionsRepository>> competitionsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<CompetitionsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

// The "competition" rows are pulled from "/competitions".
inline const SyncResourceDeclaration competitionsSyncResource = [](Ref &) {
    return CompetitionsRepository::syncResource();
};

// The competition requests that are neither cached nor queued.
inline const Provider<std::shared_ptr<CompetitionExtrasRepository>> competitionExtrasRepositoryProvider{
    [](Ref &ref) { return std::make_shared<CompetitionExtrasRepository>(*ref.watch(apiClientProvider)); }};

// The cached competitions, most recently updated first, again after every change of the
// cache.
inline const StreamProvider<QList<Competition>> competitionsListProvider{
    autoDispose, [](Ref &ref) { return ref.watch(competitionsRepositoryProvider)->watchAll(); }};

// One competition from the server, cached.
inline const FutureProviderFamily<Competition, qint64> competitionDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<Competition> {
        const std::shared_ptr<CompetitionsRepository> repository = ref.watch(competitionsRepositoryProvider);
        co_return co_await repository->fetchDetail(id);
    }};

// Everything the competition page shows of one competition.
inline const FutureProviderFamily<CompetitionOverview, qint64> competitionOverviewProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<CompetitionOverview> {
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        co_return co_await repository->overview(id);
    }};

// The players' selection of one registered team.
inline const FutureProviderFamily<TeamSelectionInfo, TeamSelectionKey> teamSelectionProvider{
    autoDispose, [](Ref &ref, TeamSelectionKey key) -> QCoro::Task<TeamSelectionInfo> {
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        co_return co_await repository->teamSelection(key.competitionId, key.teamId);
    }};

// The standings of every competition.
inline const FutureProvider<QList<CompetitionStandings>> globalStandingsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<CompetitionStandings>> {
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        co_return co_await repository->standings();
    }};

// The server's first page of competitions, without filter (the match form's choice).
inline const FutureProvider<QList<Competition>> allCompetitionsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<Competition>> {
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        co_return co_await repository->list();
    }};

} // namespace kelza
