#include "features/teams/presentation/create_team_screen.h"
#include "features/teams/presentation/my_team_screen.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "features/teams/presentation/teams_list_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> teamsRouteChecks()
{
    return {
        opens<CreateTeamScreen>("/teams/create"),
        opens<TeamDetailScreen>("/teams/12"),
        opens<TeamsListScreen>("/teams"),
        opens<MyTeamScreen>("/my-team"),
        opens<TeamDetailScreen>("/teams/12/members"),
        opens<TeamDetailScreen>("/teams/12/add-member"),
        opens<TeamDetailScreen>("/teams/12/performances"),
    };
}

} // namespace kelza::test
