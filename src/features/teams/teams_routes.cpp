#include "features/teams/teams_routes.h"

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
        placeholderRoute(QStringLiteral("/teams"), QStringLiteral("TeamsListScreen")),
        placeholderRoute(QStringLiteral("/teams/create"), QStringLiteral("CreateTeamScreen")),
        teamTab(QStringLiteral("/teams/:id"), QStringLiteral("dashboard")),
        teamTab(QStringLiteral("/teams/:id/members"), QStringLiteral("members")),
        teamTab(QStringLiteral("/teams/:id/add-member"), QStringLiteral("add")),
        teamTab(QStringLiteral("/teams/:id/performances"), QStringLiteral("performances")),
        placeholderRoute(QStringLiteral("/my-team"), QStringLiteral("MyTeamScreen"),
                         [](const RouterState &) {
                             return QVariantMap{{QStringLiteral("initialTab"), QStringLiteral("dashboard")}};
                         }),
    };
}

} // namespace kelza
