/*
 * Ties the path of a match's media page to its screen, reading the `id` segment as the integer
 * match id.
 */
#include "features/media/media_routes.h"

#include "features/media/presentation/match_media_screen.h"
#include "platform/routing/router_state.h"

namespace kelza {

QList<ScreenRoute> mediaRoutes()
{
    return {
        {QStringLiteral("/matches/:id/media"),
         [](ProviderContainer &container, const RouterState &state) {
             return new MatchMediaScreen(container, state.intParameter(QStringLiteral("id")));
         }},
    };
}

} // namespace kelza
