#include "features/matches/presentation/list/matches_list_screen.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "features/matches/presentation/match_detail/match_detail_screen.h"
#include "features/matches/presentation/schedule/schedule_match_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

namespace {

// A new match outside any competition: nothing passed along.
bool createsOutsideCompetitions(const ScheduleMatchScreen &screen)
{
    return !screen.isEditing() && !screen.isFriendly() && screen.state().competitionId == 0;
}

} // namespace

QList<RouteCheck> matchesRouteChecks()
{
    return {
        opens<MatchesListScreen>("/matches"),
        opensWhere<ScheduleMatchScreen>("/matches/create", createsOutsideCompetitions),
        opensWhere<ScheduleMatchScreen>("/matches/friendly",
                                        [](const ScheduleMatchScreen &screen) { return screen.isFriendly(); }),
        opens<MatchDetailScreen>("/matches/5"),
        opensWhere<ScheduleMatchScreen>("/matches/5/edit", createsOutsideCompetitions),
        opens<MatchLiveConsoleScreen>("/matches/5/live"),
    };
}

} // namespace kelza::test
