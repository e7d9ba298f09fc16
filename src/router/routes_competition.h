#pragma once

#include "platform/routing/route.h"

namespace kelza {

// Rankings, proposals, match photos and competition resources, after the people pages.
const QList<Route> &competitionRoutes();

} // namespace kelza
