#include "features/propositions/propositions_routes.h"

namespace kelza {

QList<ScreenRoute> propositionsRoutes()
{
    return {placeholderRoute(QStringLiteral("/propositions"), QStringLiteral("PropositionsScreen"))};
}

} // namespace kelza
