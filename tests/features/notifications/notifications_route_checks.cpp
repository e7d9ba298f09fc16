#include "features/notifications/presentation/notifications_list_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> notificationsRouteChecks()
{
    return {
        opens<NotificationsListScreen>("/notifications"),
    };
}

} // namespace kelza::test
