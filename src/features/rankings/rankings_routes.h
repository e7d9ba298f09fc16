#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The rankings page.
QList<ScreenRoute> rankingsRoutes();

} // namespace kelza
