#pragma once

#include "platform/routing/route.h"

namespace kelza {

// Teams, users, career, membership card and plans pages, after the main list.
const QList<Route> &peopleRoutes();

} // namespace kelza
