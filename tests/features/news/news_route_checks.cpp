#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> newsRouteChecks()
{
    return {
        placeholder("/"),
        placeholder("/news/compose"),
        placeholder("/news/3", {{"newsId", qint64(3)}}),
    };
}

} // namespace kelza::test
