/*
 * Lists the route checks of the rankings: opening "/rankings" must give a RankingsScreen.
 */
#include "features/rankings/presentation/rankings_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> rankingsRouteChecks()
{
    return {
        opens<RankingsScreen>("/rankings"),
    };
}

} // namespace kelza::test
