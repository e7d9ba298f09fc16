#include "messaging_api.h"

#include "group_chat.h"
#include "json_fields.h"
#include "list_window.h"
#include "users.h"

#include <QJsonArray>
#include <QMap>

#include <algorithm>

namespace kelza::devserver {

namespace {

qint64 senderOf(const QJsonObject &message)
{
    return intOf(message, QStringLiteral("id_expediteur"));
}

qint64 receiverOf(const QJsonObject &message)
{
    return intOf(message, QStringLiteral("id_destinataire"));
}

bool isPrivateMessageRead(const QJsonObject &message)
{
    return message.value(QStringLiteral("statut")).toInt() == 1;
}

// The other user of a message the user sent or received; 0 when the user is neither.
qint64 correspondentOf(const QJsonObject &message, qint64 userId)
{
    if (senderOf(message) == userId)
        return receiverOf(message);
    if (receiverOf(message) == userId)
        return senderOf(message);
    return 0;
}

// Whether `left` was sent before `right`: by send time, then by id.
bool sentBefore(const QJsonObject &left, const QJsonObject &right)
{
    const QString leftTime = left.value(QStringLiteral("created_at")).toString();
    const QString rightTime = right.value(QStringLiteral("created_at")).toString();
    return leftTime != rightTime ? leftTime < rightTime : recordId(left) < recordId(right);
}

QJsonValue personOrNull(const RecordStore &store, qint64 userId)
{
    const auto user = store.find(users::table, userId);
    return user ? QJsonValue(users::personRef(*user)) : QJsonValue(QJsonValue::Null);
}

// The text of a new message, trimmed; empty when it is missing, blank or no text.
QString newMessageText(const QJsonObject &body)
{
    return body.value(QStringLiteral("message")).toString().trimmed();
}

const QString emptyMessageRefusal = QStringLiteral("Le message ne peut pas être vide.");

} // namespace

void MessagingApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/messages/threads"), Access::SignedIn,
               [this](const ApiCall &call) { return threads(call); });
    router.add("GET", QStringLiteral("/messages/with/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return conversationWith(call); });
    router.add("PUT", QStringLiteral("/messages/with/{id}/read"), Access::SignedIn,
               [this](const ApiCall &call) { return markThreadRead(call); });
    router.add("POST", QStringLiteral("/messages"), Access::SignedIn,
               [this](const ApiCall &call) { return send(call); });
    router.add("GET", QStringLiteral("/messages/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return message(call); });
    router.add("GET", QStringLiteral("/conversations/{id}/messages"), Access::SignedIn,
               [this](const ApiCall &call) { return groupMessages(call); });
    router.add("POST", QStringLiteral("/conversations/{id}/messages"), Access::SignedIn,
               [this](const ApiCall &call) { return sendToGroup(call); });
    router.add("PUT", QStringLiteral("/conversations/{id}/read"), Access::SignedIn,
               [this](const ApiCall &call) { return markGroupRead(call); });
}

QJsonObject MessagingApi::withPeople(const RecordStore &store, QJsonObject message)
{
    message.insert(QStringLiteral("sender"), personOrNull(store, senderOf(message)));
    message.insert(QStringLiteral("receiver"), personOrNull(store, receiverOf(message)));
    return message;
}

HttpResponse MessagingApi::threads(const ApiCall &call) const
{
    const qint64 userId = call.userId();
    QMap<qint64, QJsonObject> newest; // by the other user
    QMap<qint64, int> unread;
    for (const QJsonObject &message : m_context.store.all(table)) {
        const qint64 other = correspondentOf(message, userId);
        if (other == 0)
            continue;
        if (!newest.contains(other) || sentBefore(newest.value(other), message))
            newest.insert(other, message);
        if (receiverOf(message) == userId && !isPrivateMessageRead(message))
            unread[other] += 1;
    }
    // A thread is shown with its correspondent: one whose account is gone has none.
    QList<QJsonObject> lastMessages;
    for (auto last = newest.cbegin(); last != newest.cend(); ++last) {
        if (m_context.store.find(users::table, last.key()))
            lastMessages.append(last.value());
    }
    std::sort(lastMessages.begin(), lastMessages.end(),
              [](const QJsonObject &left, const QJsonObject &right) { return sentBefore(right, left); });
    return HttpResponse::json(
        200, firstWithin(lastMessages, threadsWindow, [this, userId, &unread](const QJsonObject &last) {
            const qint64 other = correspondentOf(last, userId);
            return QJsonObject{{QStringLiteral("user"), users::personRef(*m_context.store.find(users::table, other))},
                               {QStringLiteral("last_message"), withPeople(m_context.store, last)},
                               {QStringLiteral("unread_count"), unread.value(other)}};
        }));
}

HttpResponse MessagingApi::conversationWith(const ApiCall &call) const
{
    const qint64 other = call.ids.first();
    QList<QJsonObject> exchanged;
    for (const QJsonObject &message : m_context.store.all(table)) {
        if (correspondentOf(message, call.userId()) == other && other != 0)
            exchanged.append(message);
    }
    std::sort(exchanged.begin(), exchanged.end(), sentBefore);
    HttpResponse response =
        HttpResponse::json(200, newestWithin(exchanged, messagesWindow, [this](const QJsonObject &message) {
                               return withPeople(m_context.store, message);
                           }));
    response.oldestFirst = {QString()};
    return response;
}

HttpResponse MessagingApi::send(const ApiCall &call)
{
    const QJsonObject body = call.body();
    const QString text = newMessageText(body);
    if (text.isEmpty())
        return HttpResponse::validation(QStringLiteral("message"), emptyMessageRefusal);
    const QJsonValue receiver = body.value(QStringLiteral("id_destinataire"));
    if (!receiver.isDouble() || !m_context.store.find(users::table, receiver.toInteger()))
        return HttpResponse::validation(QStringLiteral("id_destinataire"), QStringLiteral("Destinataire introuvable."));
    const QString now = m_context.nowText();
    const QJsonObject stored = m_context.store.insert(table,
                                                      {{QStringLiteral("id_expediteur"), call.userId()},
                                                       {QStringLiteral("id_destinataire"), receiver.toInteger()},
                                                       {QStringLiteral("message"), text},
                                                       {QStringLiteral("statut"), 0},
                                                       {QStringLiteral("fichier"), QJsonValue::Null},
                                                       {QStringLiteral("created_at"), now},
                                                       {QStringLiteral("updated_at"), now}});
    return HttpResponse::json(201, withPeople(m_context.store, stored));
}

HttpResponse MessagingApi::message(const ApiCall &call) const
{
    const auto found = m_context.store.find(table, call.ids.first());
    if (!found || correspondentOf(*found, call.userId()) == 0)
        return HttpResponse::message(404, QStringLiteral("Message introuvable."));
    return HttpResponse::json(200, withPeople(m_context.store, *found));
}

HttpResponse MessagingApi::markThreadRead(const ApiCall &call)
{
    const qint64 other = call.ids.first();
    const QString now = m_context.nowText();
    int marked = 0;
    for (QJsonObject message : m_context.store.all(table)) {
        if (receiverOf(message) != call.userId() || senderOf(message) != other || isPrivateMessageRead(message))
            continue;
        message.insert(QStringLiteral("statut"), 1);
        message.insert(QStringLiteral("updated_at"), now);
        m_context.store.replace(table, message);
        ++marked;
    }
    return HttpResponse::json(200,
                              QJsonObject{{QStringLiteral("message"), QStringLiteral("Conversation lue.")},
                                          {QStringLiteral("marked"), marked}});
}

HttpResponse MessagingApi::groupMessages(const ApiCall &call) const
{
    const qint64 conversationId = call.ids.first();
    const auto conversation = m_context.store.find(group_chat::conversationsTable, conversationId);
    if (!conversation)
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    if (!group_chat::isMember(*conversation, call.userId()))
        return HttpResponse::forbidden();
    QList<QJsonObject> messages;
    for (const QJsonObject &message : m_context.store.all(group_chat::messagesTable)) {
        if (intOf(message, QStringLiteral("id_conversation")) == conversationId)
            messages.append(message);
    }
    std::sort(messages.begin(), messages.end(),
              [](const QJsonObject &left, const QJsonObject &right) { return recordId(left) < recordId(right); });
    const QJsonArray data = newestWithin(messages, messagesWindow, [this](const QJsonObject &message) {
        return group_chat::withAuthor(m_context.store, message);
    });
    HttpResponse response = HttpResponse::json(200, QJsonObject{{QStringLiteral("data"), data}});
    response.oldestFirst = {QStringLiteral("data")};
    return response;
}

HttpResponse MessagingApi::sendToGroup(const ApiCall &call)
{
    const qint64 conversationId = call.ids.first();
    auto conversation = m_context.store.find(group_chat::conversationsTable, conversationId);
    if (!conversation)
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    if (!group_chat::isMember(*conversation, call.userId()))
        return HttpResponse::forbidden();
    const QString text = newMessageText(call.body());
    if (text.isEmpty())
        return HttpResponse::validation(QStringLiteral("message"), emptyMessageRefusal);
    const QString now = m_context.nowText();
    const QJsonObject stored = m_context.store.insert(group_chat::messagesTable,
                                                      {{QStringLiteral("id_utilisateur"), call.userId()},
                                                       {QStringLiteral("id_conversation"), conversationId},
                                                       {QStringLiteral("message"), text},
                                                       {QStringLiteral("fichier"), QJsonValue::Null},
                                                       {QStringLiteral("statut"), 0},
                                                       {QStringLiteral("created_at"), now}});
    group_chat::markRead(m_context, conversationId, call.userId());
    conversation->insert(QStringLiteral("updated_at"), now);
    m_context.store.replace(group_chat::conversationsTable, *conversation);
    return HttpResponse::json(201, group_chat::withAuthor(m_context.store, stored));
}

HttpResponse MessagingApi::markGroupRead(const ApiCall &call)
{
    const qint64 conversationId = call.ids.first();
    const auto conversation = m_context.store.find(group_chat::conversationsTable, conversationId);
    if (!conversation)
        return HttpResponse::message(404, QStringLiteral("Conversation introuvable."));
    if (!group_chat::isMember(*conversation, call.userId()))
        return HttpResponse::forbidden();
    group_chat::markRead(m_context, conversationId, call.userId());
    return HttpResponse::message(200, QStringLiteral("Conversation lue."));
}

} // namespace kelza::devserver
