/*
 * Builds the activities' route table: the list path opens a real screen, while the detail path
 * gets a placeholder that is handed the route's id as "activityId".
 */
#include "features/activities/activities_routes.h"

#include "features/activities/presentation/screens/activities_list_screen.h"

namespace kelza {

QList<ScreenRoute> activitiesRoutes()
{
    return {
        screenRoute<ActivitiesListScreen>(QStringLiteral("/activities")),
        placeholderRoute(QStringLiteral("/activities/:id"), QStringLiteral("ActivityDetailScreen"),
                         [](const RouterState &state) {
                             return QVariantMap{{QStringLiteral("activityId"), route_arguments::id(state)}};
                         }),
    };
}

} // namespace kelza
