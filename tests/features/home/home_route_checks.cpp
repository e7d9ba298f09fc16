#include "features/home/presentation/more_menu_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> homeRouteChecks()
{
    return {
        opens<MoreMenuScreen>("/more"),
    };
}

} // namespace kelza::test
