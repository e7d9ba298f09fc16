#pragma once

#include "platform/routing/route.h"

namespace kelza {

// Group directory and details, group editing, password and contact changes: the last list.
const QList<Route> &activityRoutes();

} // namespace kelza
