#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The calendar page.
QList<ScreenRoute> calendarRoutes();

} // namespace kelza
