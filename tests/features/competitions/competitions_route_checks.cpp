#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> competitionsRouteChecks()
{
    return {
        placeholder("/competitions"),
        placeholder("/competitions/create"),
        placeholder("/competitions/4", {{"competitionId", qint64(4)}}),
        placeholder("/competitions/4/teams/9/selection", {{"competitionId", qint64(4)}, {"teamId", qint64(9)}}),
        placeholder("/competitions/4/resources/teams", {{"competitionId", qint64(4)}, {"resourceType", "teams"}}),
    };
}

} // namespace kelza::test
