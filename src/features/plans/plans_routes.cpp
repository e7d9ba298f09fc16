#include "features/plans/plans_routes.h"

#include "features/plans/presentation/plans_screen.h"

namespace kelza {

QList<ScreenRoute> plansRoutes()
{
    return {screenRoute<PlansScreen>(QStringLiteral("/plans"))};
}

} // namespace kelza
