#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> mediaRouteChecks()
{
    return {
        placeholder("/matches/5/media", {{"matchId", qint64(5)}}),
    };
}

} // namespace kelza::test
