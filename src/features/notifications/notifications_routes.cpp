#include "features/notifications/notifications_routes.h"

namespace kelza {

QList<ScreenRoute> notificationsRoutes()
{
    return {placeholderRoute(QStringLiteral("/notifications"), QStringLiteral("NotificationsListScreen"))};
}

} // namespace kelza
