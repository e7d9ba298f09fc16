#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// Teams: list, creation form, the team page and its tabs, the own team.
QList<ScreenRoute> teamsRoutes();

} // namespace kelza
