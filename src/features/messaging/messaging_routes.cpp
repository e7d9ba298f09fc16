#include "features/messaging/messaging_routes.h"

#include "features/messaging/presentation/chat_screen.h"
#include "features/messaging/presentation/conversations_list_screen.h"
#include "features/messaging/presentation/create_conversation_screen.h"
#include "features/messaging/presentation/group_detail_screen.h"
#include "features/messaging/presentation/group_directory_screen.h"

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
        {QStringLiteral("/messaging/groups/create"),
         [](ProviderContainer &container, const RouterState &) {
             return new CreateConversationScreen(container, std::nullopt);
         }},
        {QStringLiteral("/messaging/groups/:id"),
         [](ProviderContainer &container, const RouterState &state) {
             return new ChatScreen(container, std::nullopt, state.intParameter(QStringLiteral("id")), std::nullopt);
         }},
        screenRoute<GroupDirectoryScreen>(QStringLiteral("/messaging/directory")),
        {QStringLiteral("/messaging/groups/:id/details"),
         [](ProviderContainer &container, const RouterState &state) {
             return new GroupDetailScreen(container, state.intParameter(QStringLiteral("id")));
         }},
        // The conversation to edit comes with the navigation (the creation form without it); the
        // :id segment is not read.
        {QStringLiteral("/messaging/groups/:id/edit"),
         [](ProviderContainer &container, const RouterState &state) {
             const auto *group = state.extraAs<Conversation>();
             return new CreateConversationScreen(container, group ? std::optional(*group) : std::nullopt);
         }},
    };
}

} // namespace kelza
