#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// A match's photos and videos.
QList<ScreenRoute> mediaRoutes();

} // namespace kelza
