#include "features/activities/activities_routes.h"

namespace kelza {

QList<ScreenRoute> activitiesRoutes()
{
    return {
        placeholderRoute(QStringLiteral("/activities"), QStringLiteral("ActivitiesListScreen")),
        placeholderRoute(QStringLiteral("/activities/:id"), QStringLiteral("ActivityDetailScreen"),
                         [](const RouterState &state) {
                             return QVariantMap{{QStringLiteral("activityId"), route_arguments::id(state)}};
                         }),
    };
}

} // namespace kelza
