#include "features/messaging/messaging_routes.h"

#include "features/messaging/presentation/chat_screen.h"
#include "features/messaging/presentation/conversations_list_screen.h"
#include "features/messaging/presentation/group_detail_screen.h"

namespace kelza {

QList<ScreenRoute> messagingRoutes()
{
    return {
        screenRoute<ConversationsListScreen>(QStringLiteral("/messaging")),
        {QStringLiteral("/messaging/private/:userId"),
         [](ProviderContainer &container, const RouterState &state) {
             const auto *participant = state.extraAs<MessageParticipant>();
             return new ChatScreen(container, state.intParameter(QStringLiteral("userId")), std::nullopt,
                                   participant ? std::optional(*participant) : std::nullopt);
         }},
        placeholderRoute(QStringLiteral("/messaging/groups/create"), QStringLiteral("CreateConversationScreen")),
        {QStringLiteral("/messaging/groups/:id"),
         [](ProviderContainer &container, const RouterState &state) {
             return new ChatScreen(container, std::nullopt, state.intParameter(QStringLiteral("id")), std::nullopt);
         }},
        placeholderRoute(QStringLiteral("/messaging/directory"), QStringLiteral("GroupDirectoryScreen")),
        {QStringLiteral("/messaging/groups/:id/details"),
         [](ProviderContainer &container, const RouterState &state) {
             return new GroupDetailScreen(container, state.intParameter(QStringLiteral("id")));
         }},
        // The conversation to edit comes with the navigation; the :id segment is not read.
        placeholderRoute(QStringLiteral("/messaging/groups/:id/edit"), QStringLiteral("CreateConversationScreen"), {},
                         true),
    };
}

} // namespace kelza
