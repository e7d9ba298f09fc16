#include "features/notifications/notifications_routes.h"

#include "features/notifications/presentation/notifications_list_screen.h"

namespace kelza {

QList<ScreenRoute> notificationsRoutes()
{
    return {screenRoute<NotificationsListScreen>(QStringLiteral("/notifications"))};
}

} // namespace kelza
