#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>

namespace kelza::devserver {

// Private messages between two users, and the messages of the group conversations.
class MessagingApi
{
public:
    explicit MessagingApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    // {"id", "id_expediteur", "id_destinataire", "message", "statut" (1 read), "fichier",
    // "created_at", "updated_at"}
    static inline const QString table = QStringLiteral("messages");

    // The private message with its "sender" and "receiver" person references.
    static QJsonObject withPeople(const RecordStore &store, QJsonObject message);

private:
    HttpResponse threads(const ApiCall &call) const;
    HttpResponse conversationWith(const ApiCall &call) const;
    HttpResponse send(const ApiCall &call);
    HttpResponse message(const ApiCall &call) const;
    HttpResponse markThreadRead(const ApiCall &call);
    HttpResponse groupMessages(const ApiCall &call) const;
    HttpResponse sendToGroup(const ApiCall &call);
    HttpResponse markGroupRead(const ApiCall &call);

    ServerContext &m_context;
};

} // namespace kelza::devserver
