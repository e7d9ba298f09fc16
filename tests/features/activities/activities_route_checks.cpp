#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> activitiesRouteChecks()
{
    return {
        placeholder("/activities"),
        placeholder("/activities/8", {{"activityId", qint64(8)}}),
    };
}

} // namespace kelza::test
