#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// Activities: list and detail.
QList<ScreenRoute> activitiesRoutes();

} // namespace kelza
