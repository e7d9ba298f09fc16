#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> calendarRouteChecks()
{
    return {
        placeholder("/calendar"),
    };
}

} // namespace kelza::test
