/*
 * Lists the media feature's route check: "/matches/5/media" must open a MatchMediaScreen whose
 * matchId() is 5.
 */
#include "features/media/presentation/match_media_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> mediaRouteChecks()
{
    return {
        opensWhere<MatchMediaScreen>("/matches/5/media",
                                     [](const MatchMediaScreen &screen) { return screen.matchId() == 5; }),
    };
}

} // namespace kelza::test
