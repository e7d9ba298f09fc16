#include "features/messaging/presentation/conversations_list_screen.h"
#include "features/messaging/presentation/group_detail_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> messagingRouteChecks()
{
    return {
        opens<ConversationsListScreen>("/messaging"),
        placeholder("/messaging/private/7", {{"userId", qint64(7)}, {"conversationId", QVariant()}}),
        placeholder("/messaging/groups/create"),
        placeholder("/messaging/groups/3", {{"conversationId", qint64(3)}, {"userId", QVariant()}}),
        placeholder("/messaging/directory"),
        opens<GroupDetailScreen>("/messaging/groups/3/details"),
        placeholder("/messaging/groups/3/edit"),
    };
}

} // namespace kelza::test
