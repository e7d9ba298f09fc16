#include "features/matches/presentation/list/matches_list_screen.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> matchesRouteChecks()
{
    return {
        opens<MatchesListScreen>("/matches"),
        placeholder("/matches/create", {{"competitionId", QVariant()}, {"friendly", false}}),
        placeholder("/matches/friendly", {{"friendly", true}}),
        opens<MatchDetailScreen>("/matches/5"),
        placeholder("/matches/5/edit", {{"friendly", false}}),
        opens<MatchLiveConsoleScreen>("/matches/5/live"),
    };
}

} // namespace kelza::test
