#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The administration pages.
QList<ScreenRoute> adminRoutes();

} // namespace kelza
