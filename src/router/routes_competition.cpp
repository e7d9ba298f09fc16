/*
 * Pairs path patterns with screen names in a list built on the first call. The routes with
 * parameters read them from the RouterState and rename them to the argument keys used for the
 * screen.
 */
#include "router/routes_competition.h"

#include "router/route_pages.h"

namespace kelza {

using namespace route_pages;

const QList<Route> &competitionRoutes()
{
    static const QList<Route> routes{
        constant(QStringLiteral("/rankings"), QStringLiteral("RankingsScreen")),
        constant(QStringLiteral("/propositions"), QStringLiteral("PropositionsScreen")),
        withArguments(QStringLiteral("/matches/:id/media"), QStringLiteral("MatchMediaScreen"),
                      [](const RouterState &state) {
                          return QVariantMap{{QStringLiteral("matchId"), idParameter(state, QStringLiteral("id"))}};
                      }),
        withArguments(QStringLiteral("/competitions/:id/resources/:type"), QStringLiteral("CompetitionResourcesScreen"),
                      [](const RouterState &state) {
                          // The id goes through idParameter, while the type is passed on as the
                          // path gives it, with no check against known kinds here.
                          return QVariantMap{
                              {QStringLiteral("competitionId"), idParameter(state, QStringLiteral("id"))},
                              {QStringLiteral("resourceType"), state.parameter(QStringLiteral("type"))}};
                      }),
    };
    return routes;
}

} // namespace kelza
