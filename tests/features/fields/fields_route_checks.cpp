#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> fieldsRouteChecks()
{
    return {
        placeholder("/fields"),
        placeholder("/fields/create"),
    };
}

} // namespace kelza::test
