#pragma once

#include "core/sync/sync_providers.h"
#include "features/teams/data/models/member_stats.h"
#include "features/teams/data/models/team.h"
#include "features/teams/data/models/team_dashboard.h"
#include "features/teams/data/models/team_member.h"
#include "platform/providers/providers.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace kelza {

class TeamsRepository;

// The teams repository of the run.
extern const Provider<std::shared_ptr<TeamsRepository>> teamsRepositoryProvider;

// The "team" rows are pulled from "/teams".
extern const SyncResourceDeclaration teamsSyncResource;

// The cached teams, most recently updated first, again after every change of the cache.
extern const StreamProvider<QList<Team>> teamsListProvider;

// One team from the server, cached; the cached team when the server cannot be reached or
// the team was created offline.
extern const FutureProviderFamily<Team, qint64> teamDetailProvider;

// The cached team (see TeamsRepository::cached), read once: what a page shows at once,
// before the server answers or while it cannot be reached.
extern const FutureProviderFamily<std::optional<Team>, qint64> cachedTeamProvider;

// The members of one team.
extern const FutureProviderFamily<QList<TeamMember>, qint64> teamMembersProvider;

// The member counters and skills of one team.
extern const FutureProviderFamily<MemberStatsBundle, qint64> teamMemberStatsProvider;

// The dashboard of one team, see teamDashboard().
QCoro::Task<TeamDashboard> teamDashboard(Ref &ref, qint64 teamId);

// The dashboard of one team, else one built from its statistics, else from the
// statistics of its detail, which it then watches: only then does a change of the team
// recompute the dashboard.
extern const FutureProviderFamily<TeamDashboard, qint64> teamDashboardProvider;

} // namespace kelza
