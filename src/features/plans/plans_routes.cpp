#include "features/plans/plans_routes.h"

namespace kelza {

QList<ScreenRoute> plansRoutes()
{
    return {placeholderRoute(QStringLiteral("/plans"), QStringLiteral("PlansScreen"))};
}

} // namespace kelza
