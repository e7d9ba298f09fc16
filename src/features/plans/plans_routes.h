#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The subscription plans page.
QList<ScreenRoute> plansRoutes();

} // namespace kelza
