#include "features/messaging/messaging_routes.h"

#include "features/messaging/presentation/conversations_list_screen.h"
#include "features/messaging/presentation/group_detail_screen.h"

namespace kelza {

QList<ScreenRoute> messagingRoutes()
{
    return {
        screenRoute<ConversationsListScreen>(QStringLiteral("/messaging")),
        placeholderRoute(
            QStringLiteral("/messaging/private/:userId"), QStringLiteral("ChatScreen"),
            [](const RouterState &state) {
                return QVariantMap{{QStringLiteral("userId"), route_arguments::id(state, QStringLiteral("userId"))},
                                   {QStringLiteral("conversationId"), QVariant()}};
            },
            true),
        placeholderRoute(QStringLiteral("/messaging/groups/create"), QStringLiteral("CreateConversationScreen")),
        placeholderRoute(QStringLiteral("/messaging/groups/:id"), QStringLiteral("ChatScreen"),
                         [](const RouterState &state) {
                             return QVariantMap{{QStringLiteral("conversationId"), route_arguments::id(state)},
                                                {QStringLiteral("userId"), QVariant()}};
                         }),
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
