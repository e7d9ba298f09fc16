#include "features/messaging/messaging_routes.h"

#include "features/messaging/presentation/conversations_list_screen.h"

namespace kelza {

QList<ScreenRoute> messagingRoutes()
{
    const auto conversationId = [](const RouterState &state) {
        return QVariantMap{{QStringLiteral("conversationId"), route_arguments::id(state)}};
    };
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
        placeholderRoute(QStringLiteral("/messaging/groups/:id/details"), QStringLiteral("GroupDetailScreen"),
                         conversationId),
        // The conversation to edit comes with the navigation; the :id segment is not read.
        placeholderRoute(QStringLiteral("/messaging/groups/:id/edit"), QStringLiteral("CreateConversationScreen"), {},
                         true),
    };
}

} // namespace kelza
