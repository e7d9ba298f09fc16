/*
 * Pairs activity routes with what they open; the detail route's placeholder must receive its id as
 * qint64.
 */
#include "features/activities/presentation/screens/activities_list_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> activitiesRouteChecks()
{
    return {
        opens<ActivitiesListScreen>("/activities"),
        placeholder("/activities/8", {{"activityId", qint64(8)}}),
    };
}

} // namespace kelza::test
