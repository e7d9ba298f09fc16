#include "features/rankings/rankings_routes.h"

namespace kelza {

QList<ScreenRoute> rankingsRoutes()
{
    return {placeholderRoute(QStringLiteral("/rankings"), QStringLiteral("RankingsScreen"))};
}

} // namespace kelza
