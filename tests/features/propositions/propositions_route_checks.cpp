#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> propositionsRouteChecks()
{
    return {
        placeholder("/propositions"),
    };
}

} // namespace kelza::test
