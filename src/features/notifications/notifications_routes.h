#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The notifications list.
QList<ScreenRoute> notificationsRoutes();

} // namespace kelza
