#include "features/competitions/competitions_routes.h"

namespace kelza {

QList<ScreenRoute> competitionsRoutes()
{
    return {
        placeholderRoute(QStringLiteral("/competitions"), QStringLiteral("CompetitionsListScreen")),
        placeholderRoute(QStringLiteral("/competitions/create"), QStringLiteral("CreateCompetitionScreen"), {}, true),
        placeholderRoute(QStringLiteral("/competitions/:id"), QStringLiteral("CompetitionDetailScreen"),
                         [](const RouterState &state) {
                             return QVariantMap{{QStringLiteral("competitionId"), route_arguments::id(state)}};
                         }),
        placeholderRoute(
            QStringLiteral("/competitions/:id/teams/:teamId/selection"), QStringLiteral("CompetitionSelectionScreen"),
            [](const RouterState &state) {
                return QVariantMap{{QStringLiteral("competitionId"), route_arguments::id(state)},
                                   {QStringLiteral("teamId"), route_arguments::id(state, QStringLiteral("teamId"))}};
            }),
        placeholderRoute(
            QStringLiteral("/competitions/:id/resources/:type"), QStringLiteral("CompetitionResourcesScreen"),
            [](const RouterState &state) {
                return QVariantMap{{QStringLiteral("competitionId"), route_arguments::id(state)},
                                   {QStringLiteral("resourceType"), state.parameter(QStringLiteral("type"))}};
            }),
    };
}

} // namespace kelza
