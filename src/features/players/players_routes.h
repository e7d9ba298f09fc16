#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// The users directory, a player's profile and career, the own career and membership card.
QList<ScreenRoute> playersRoutes();

} // namespace kelza
