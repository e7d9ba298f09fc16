#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The more menu.
QList<ScreenRoute> homeRoutes();

} // namespace kelza
