/*
 * Lists the route check that expects /plans to open a PlansScreen.
 */
#include "features/plans/presentation/plans_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> plansRouteChecks()
{
    return {
        opens<PlansScreen>("/plans"),
    };
}

} // namespace kelza::test
