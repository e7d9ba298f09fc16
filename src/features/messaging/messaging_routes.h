#pragma once

#include "platform/routing/screen_route.h"

#include <QList>

namespace kelza {

// Conversations, chats, group creation, directory, details and editing.
QList<ScreenRoute> messagingRoutes();

} // namespace kelza
