#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> plansRouteChecks()
{
    return {
        placeholder("/plans"),
    };
}

} // namespace kelza::test
