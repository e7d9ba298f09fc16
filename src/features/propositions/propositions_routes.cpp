/*
 * Ties the path "/propositions" to PropositionsScreen, as a list of one route.
 */
#include "features/propositions/propositions_routes.h"

#include "features/propositions/presentation/propositions_screen.h"

namespace kelza {

QList<ScreenRoute> propositionsRoutes()
{
    return {screenRoute<PropositionsScreen>(QStringLiteral("/propositions"))};
}

} // namespace kelza
