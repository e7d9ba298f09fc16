#include "features/activities/activities_routes.h"

#include "features/activities/presentation/detail/activity_detail_screen.h"
#include "features/activities/presentation/screens/activities_list_screen.h"

namespace kelza {

QList<ScreenRoute> activitiesRoutes()
{
    return {
        screenRoute<ActivitiesListScreen>(QStringLiteral("/activities")),
        {QStringLiteral("/activities/:id"),
         [](ProviderContainer &container, const RouterState &state) {
             return new ActivityDetailScreen(container, state.intParameter(QStringLiteral("id")));
         }},
    };
}

} // namespace kelza
