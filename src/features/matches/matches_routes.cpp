#include "features/matches/matches_routes.h"

#include "features/matches/presentation/list/matches_list_screen.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "features/matches/presentation/schedule/schedule_match_screen.h"
#include "platform/routing/router_state.h"

namespace kelza {

QList<ScreenRoute> matchesRoutes()
{
    return {
        screenRoute<MatchesListScreen>(QStringLiteral("/matches")),
        {QStringLiteral("/matches/create"),
         [](ProviderContainer &container, const RouterState &state) {
             const QVariant competitionId = route_arguments::passedInteger(state);
             return new ScheduleMatchScreen(container, std::nullopt,
                                            competitionId.isValid() ? std::optional<qint64>(competitionId.toLongLong())
                                                                    : std::nullopt);
         }},
        {QStringLiteral("/matches/friendly"),
         [](ProviderContainer &container, const RouterState &) {
             return new ScheduleMatchScreen(container, std::nullopt, std::nullopt, true);
         }},
        {QStringLiteral("/matches/:id"),
         [](ProviderContainer &container, const RouterState &state) {
             return new MatchDetailScreen(container, state.intParameter(QStringLiteral("id")));
         }},
        // The match to edit comes with the navigation; the :id segment is not read. Without
        // it the form creates a match.
        {QStringLiteral("/matches/:id/edit"),
         [](ProviderContainer &container, const RouterState &state) {
             const MatchGame *match = state.extraAs<MatchGame>();
             return new ScheduleMatchScreen(container, match ? std::optional<MatchGame>(*match) : std::nullopt);
         }},
        {QStringLiteral("/matches/:id/live"),
         [](ProviderContainer &container, const RouterState &state) {
             return new MatchLiveConsoleScreen(container, state.intParameter(QStringLiteral("id")));
         }},
    };
}

} // namespace kelza
