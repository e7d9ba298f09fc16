#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>

namespace kelza::devserver {

// Friendly-match proposals: the list of those the user sent or received. Answering one
// is PUT /propositions/{id} (NotificationsApi).
class PropositionsApi
{
public:
    explicit PropositionsApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    static inline const QString table = QStringLiteral("propositions");

    // A match just created without competition against a team whose manager is not its
    // creator becomes a pending proposal to that manager, who is notified of it.
    static void proposeIfFriendly(ServerContext &context, const QJsonObject &match, const QJsonObject &creator);

    // Whether the match is a friendly whose proposal the other team's manager has not answered:
    // it is not agreed, and does not start.
    static bool awaitsAnswer(const RecordStore &store, qint64 matchId);

    // Tells `recipient` about `proposition` with a notification that carries it.
    static void notify(ServerContext &context, const QJsonObject &proposition, qint64 recipient, const QString &title,
                       const QString &content, bool read);

private:
    HttpResponse list(const ApiCall &call) const;

    ServerContext &m_context;
};

} // namespace kelza::devserver
