#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// Competitions: list, form, detail, team selection and resources.
QList<ScreenRoute> competitionsRoutes();

} // namespace kelza
