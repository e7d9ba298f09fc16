#include "features/activities/presentation/detail/activity_detail_screen.h"
#include "features/activities/presentation/screens/activities_list_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> activitiesRouteChecks()
{
    return {
        opens<ActivitiesListScreen>("/activities"),
        opensWhere<ActivityDetailScreen>("/activities/8",
                                         [](const ActivityDetailScreen &screen) { return screen.id() == 8; }),
    };
}

} // namespace kelza::test
