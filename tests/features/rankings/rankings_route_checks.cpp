#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> rankingsRouteChecks()
{
    return {
        placeholder("/rankings"),
    };
}

} // namespace kelza::test
