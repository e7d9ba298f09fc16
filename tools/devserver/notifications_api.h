#pragma once

#include "router.h"
#include "server_context.h"

namespace kelza::devserver {

// The unread count, the read marks and the answer to a friendly-match proposal.
class NotificationsApi
{
public:
    explicit NotificationsApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    static inline const QString table = QStringLiteral("notifications");
    static inline const QString propositionsTable = QStringLiteral("propositions");

private:
    HttpResponse unreadCount(const ApiCall &call) const;
    HttpResponse markRead(const ApiCall &call);
    HttpResponse markAllRead(const ApiCall &call);
    HttpResponse answerProposition(const ApiCall &call);

    ServerContext &m_context;
};

} // namespace kelza::devserver
