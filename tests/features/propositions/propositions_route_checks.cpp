/*
 * Gives the propositions path and the screen type it must open.
 */
#include "features/propositions/presentation/propositions_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> propositionsRouteChecks()
{
    return {
        opens<PropositionsScreen>("/propositions"),
    };
}

} // namespace kelza::test
