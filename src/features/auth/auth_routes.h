#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The three sign-in pages, outside the application shell.
QList<ScreenRoute> authRoutes();

} // namespace kelza
