#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The match proposals page.
QList<ScreenRoute> propositionsRoutes();

} // namespace kelza
