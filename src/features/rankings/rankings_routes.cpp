/*
 * Ties the path "/rankings" to RankingsScreen, as a list of one route.
 */
#include "features/rankings/rankings_routes.h"

#include "features/rankings/presentation/rankings_screen.h"

namespace kelza {

QList<ScreenRoute> rankingsRoutes()
{
    return {screenRoute<RankingsScreen>(QStringLiteral("/rankings"))};
}

} // namespace kelza
