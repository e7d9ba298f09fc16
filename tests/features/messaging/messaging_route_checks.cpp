#include "features/messaging/presentation/chat_pane.h"
#include "features/messaging/presentation/chat_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> messagingRouteChecks()
{
    return {
        placeholder("/messaging"),
        opensWhere<ChatScreen>(
            "/messaging/private/7",
            [](const ChatScreen &screen) { return screen.pane()->userId() == 7 && !screen.pane()->isGroup(); }),
        placeholder("/messaging/groups/create"),
        opensWhere<ChatScreen>("/messaging/groups/3",
                               [](const ChatScreen &screen) { return screen.pane()->conversationId() == 3; }),
        placeholder("/messaging/directory"),
        placeholder("/messaging/groups/3/details", {{"conversationId", qint64(3)}}),
        placeholder("/messaging/groups/3/edit"),
    };
}

} // namespace kelza::test
