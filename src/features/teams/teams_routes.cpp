#include "features/teams/teams_routes.h"

#include "features/teams/presentation/create_team_screen.h"
#include "features/teams/presentation/my_team_screen.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "features/teams/presentation/teams_list_screen.h"
#include "platform/routing/router_state.h"

namespace kelza {

namespace {

// The team's page on the tab a route names.
ScreenRoute teamTab(const QString &path, TeamTab tab)
{
    return {path, [tab](ProviderContainer &container, const RouterState &state) {
                return new TeamDetailScreen(container, state.intParameter(QStringLiteral("id")), tab);
            }};
}

} // namespace

QList<ScreenRoute> teamsRoutes()
{
    return {
        screenRoute<TeamsListScreen>(QStringLiteral("/teams")),
        {QStringLiteral("/teams/create"),
         [](ProviderContainer &container, const RouterState &state) {
             // Creation; with a team passed along, the edit of that team.
             const Team *team = state.extraAs<Team>();
             return new CreateTeamScreen(container, team ? std::optional<Team>(*team) : std::nullopt);
         }},
        teamTab(QStringLiteral("/teams/:id"), TeamTab::dashboard),
        teamTab(QStringLiteral("/teams/:id/members"), TeamTab::members),
        teamTab(QStringLiteral("/teams/:id/add-member"), TeamTab::add),
        teamTab(QStringLiteral("/teams/:id/performances"), TeamTab::performances),
        screenRoute<MyTeamScreen>(QStringLiteral("/my-team")),
    };
}

} // namespace kelza
