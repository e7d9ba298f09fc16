#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The own profile, the settings, the password and contact changes.
QList<ScreenRoute> profileSettingsRoutes();

} // namespace kelza
