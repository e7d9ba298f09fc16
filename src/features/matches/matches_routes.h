#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// Matches: list, schedule and proposal forms, detail, edit and live console.
QList<ScreenRoute> matchesRoutes();

} // namespace kelza
