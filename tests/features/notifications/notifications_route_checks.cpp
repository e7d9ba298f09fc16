#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> notificationsRouteChecks()
{
    return {
        placeholder("/notifications"),
    };
}

} // namespace kelza::test
