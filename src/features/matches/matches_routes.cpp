#include "features/matches/matches_routes.h"

#include "features/matches/presentation/list/matches_list_screen.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "platform/routing/router_state.h"

namespace kelza {

QList<ScreenRoute> matchesRoutes()
{
    const QString schedule = QStringLiteral("ScheduleMatchScreen");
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
        {QStringLiteral("/matches/:id/live"),
         [](ProviderContainer &container, const RouterState &state) {
             return new MatchLiveConsoleScreen(container, state.intParameter(QStringLiteral("id")));
         }},
    };
}

} // namespace kelza
