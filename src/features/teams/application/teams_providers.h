#pragma once

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_providers.h"
#include "features/teams/data/models/member_stats.h"
#include "features/teams/data/models/team.h"
#include "features/teams/data/models/team_dashboard.h"
#include "features/teams/data/models/team_member.h"
#include "features/teams/data/teams_repository.h"
#include "platform/providers/providers.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <memory>

namespace kelza {

// The teams repository of the run.
inline const Provider<std::shared_ptr<TeamsRepository>> teamsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<TeamsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

// The "team" rows are pulled from "/teams".
inline const SyncResourceDeclaration teamsSyncResource = [](Ref &) { return TeamsRepository::syncResource(); };

// The cached teams, most recently updated first, again after every change of the cache.
inline const StreamProvider<QList<Team>> teamsListProvider{
    autoDispose, [](Ref &ref) { return ref.watch(teamsRepositoryProvider)->watchAll(); }};

// One team from the server, cached.
inline const FutureProviderFamily<Team, qint64> teamDetailProvider{
    autoDispose, [](Ref &ref, qint64 teamId) -> QCoro::Task<Team> {
        const std::shared_ptr<TeamsRepository> repository = ref.watch(teamsRepositoryProvider);
        co_return co_await repository->fetchDetail(teamId);
    }};

// The members of one team.
inline const FutureProviderFamily<QList<TeamMember>, qint64> teamMembersProvider{
    autoDispose, [](Ref &ref, qint64 teamId) -> QCoro::Task<QList<TeamMember>> {
        const std::shared_ptr<TeamsRepository> repository = ref.watch(teamsRepositoryProvider);
        co_return co_await repository->members(teamId);
    }};

// The member counters and skills of one team.
inline const FutureProviderFamily<MemberStatsBundle, qint64> teamMemberStatsProvider{
    autoDispose, [](Ref &ref, qint64 teamId) -> QCoro::Task<MemberStatsBundle> {
        const std::shared_ptr<TeamsRepository> repository = ref.watch(teamsRepositoryProvider);
        co_return co_await repository->memberStats(teamId);
    }};

// The dashboard of one team, see teamDashboard().
QCoro::Task<TeamDashboard> teamDashboard(Ref &ref, qint64 teamId);

// The dashboard of one team, else one built from its statistics, else from the
// statistics of its detail, which it then watches: only then does a change of the team
// recompute the dashboard.
inline const FutureProviderFamily<TeamDashboard, qint64> teamDashboardProvider{autoDispose, &teamDashboard};

} // namespace kelza
