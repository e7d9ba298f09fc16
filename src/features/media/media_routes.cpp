#include "features/media/media_routes.h"

namespace kelza {

QList<ScreenRoute> mediaRoutes()
{
    return {
        placeholderRoute(QStringLiteral("/matches/:id/media"), QStringLiteral("MatchMediaScreen"),
                         [](const RouterState &state) {
                             return QVariantMap{{QStringLiteral("matchId"), route_arguments::id(state)}};
                         }),
    };
}

} // namespace kelza
