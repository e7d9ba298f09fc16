/*
 * Pairs addresses under /messaging with the screen type that must open at each, as a list for the
 * shared route checks. Where the type alone would not show that the address was read, a predicate
 * looks into the opened screen, for instance for user 7 or conversation 3.
 */
#include "features/messaging/presentation/chat_pane.h"
#include "features/messaging/presentation/chat_screen.h"
#include "features/messaging/presentation/conversations_list_screen.h"
#include "features/messaging/presentation/create_conversation_screen.h"
#include "features/messaging/presentation/group_detail_screen.h"
#include "features/messaging/presentation/group_directory_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> messagingRouteChecks()
{
    // Private and group chats both open a ChatScreen, so only the predicate tells
    // /messaging/private/7 from /messaging/groups/3.
    return {
        opens<ConversationsListScreen>("/messaging"),
        opensWhere<ChatScreen>(
            "/messaging/private/7",
            [](const ChatScreen &screen) { return screen.pane()->userId() == 7 && !screen.pane()->isGroup(); }),
        opensWhere<CreateConversationScreen>(
            "/messaging/groups/create", [](const CreateConversationScreen &screen) { return !screen.isEditing(); }),
        opensWhere<ChatScreen>("/messaging/groups/3",
                               [](const ChatScreen &screen) { return screen.pane()->conversationId() == 3; }),
        opens<GroupDirectoryScreen>("/messaging/directory"),
        opens<GroupDetailScreen>("/messaging/groups/3/details"),
        opensWhere<CreateConversationScreen>(
            "/messaging/groups/3/edit", [](const CreateConversationScreen &screen) { return !screen.isEditing(); }),
    };
}

} // namespace kelza::test
