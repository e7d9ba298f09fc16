#include "features/matches/matches_routes.h"

#include "features/matches/presentation/list/matches_list_screen.h"
#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "platform/routing/router_state.h"

namespace kelza {

QList<ScreenRoute> matchesRoutes()
{
    const QString schedule = QStringLiteral("ScheduleMatchScreen");
    const auto matchId = [](const RouterState &state) {
        return QVariantMap{{QStringLiteral("matchId"), route_arguments::id(state)}};
    };
    return {
        screenRoute<MatchesListScreen>(QStringLiteral("/matches")),
        placeholderRoute(QStringLiteral("/matches/create"), schedule,
                         [](const RouterState &state) {
                             return QVariantMap{
                                 {QStringLiteral("competitionId"), route_arguments::passedInteger(state)},
                                 {QStringLiteral("friendly"), false}};
                         }),
        placeholderRoute(QStringLiteral("/matches/friendly"), schedule,
                         [](const RouterState &) {
                             return QVariantMap{{QStringLiteral("friendly"), true}};
                         }),
        {QStringLiteral("/matches/:id"),
         [](ProviderContainer &container, const RouterState &state) {
             return new MatchDetailScreen(container, state.intParameter(QStringLiteral("id")));
         }},
        // The match to edit comes with the navigation; the :id segment is not read.
        placeholderRoute(
            QStringLiteral("/matches/:id/edit"), schedule,
            [](const RouterState &) {
                return QVariantMap{{QStringLiteral("friendly"), false}};
            },
            true),
        placeholderRoute(QStringLiteral("/matches/:id/live"), QStringLiteral("MatchLiveConsoleScreen"), matchId),
    };
}

} // namespace kelza
