#include "features/teams/teams_routes.h"

#include "features/teams/presentation/create_team_screen.h"
#include "features/teams/presentation/my_team_screen.h"
#include "features/teams/presentation/teams_list_screen.h"

namespace kelza {

namespace {

ScreenRoute teamTab(const QString &path, const QString &tab)
{
    return placeholderRoute(path, QStringLiteral("TeamDetailScreen"), [tab](const RouterState &state) {
        return QVariantMap{{QStringLiteral("teamId"), route_arguments::id(state)}, {QStringLiteral("initialTab"), tab}};
    });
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
        teamTab(QStringLiteral("/teams/:id"), QStringLiteral("dashboard")),
        teamTab(QStringLiteral("/teams/:id/members"), QStringLiteral("members")),
        teamTab(QStringLiteral("/teams/:id/add-member"), QStringLiteral("add")),
        teamTab(QStringLiteral("/teams/:id/performances"), QStringLiteral("performances")),
        screenRoute<MyTeamScreen>(QStringLiteral("/my-team")),
    };
}

} // namespace kelza
