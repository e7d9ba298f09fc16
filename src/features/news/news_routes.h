#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The news feed, a post and the post editor.
QList<ScreenRoute> newsRoutes();

} // namespace kelza
