#include "group_chat.h"

#include "json_fields.h"
#include "users.h"

#include <QJsonArray>

namespace kelza::devserver::group_chat {

namespace {

QList<QJsonObject> messagesOf(const RecordStore &store, qint64 conversationId)
{
    return store.withValue(messagesTable, QStringLiteral("id_conversation"), conversationId);
}

std::optional<QJsonObject> readMarkOf(const RecordStore &store, qint64 conversationId, qint64 userId)
{
    for (const QJsonObject &mark : store.withValue(readsTable, QStringLiteral("id_conversation"), conversationId)) {
        if (intOf(mark, QStringLiteral("id_utilisateur")) == userId)
            return mark;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> roleOf(const QJsonObject &conversation, qint64 userId)
{
    for (const QJsonValue &member : conversation.value(QStringLiteral("users")).toArray()) {
        const QJsonObject listed = member.toObject();
        if (intOf(listed, QStringLiteral("id")) == userId)
            return listed.value(QStringLiteral("pivot")).toObject().value(QStringLiteral("statut")).toInt(1);
    }
    return std::nullopt;
}

bool isMember(const QJsonObject &conversation, qint64 userId)
{
    return roleOf(conversation, userId).value_or(0) >= 1;
}

QJsonObject withAuthor(const RecordStore &store, QJsonObject message)
{
    const auto author = store.find(users::table, intOf(message, QStringLiteral("id_utilisateur")));
    message.insert(QStringLiteral("author"), author ? QJsonValue(users::personRef(*author)) : QJsonValue::Null);
    return message;
}

QJsonValue lastMessage(const RecordStore &store, qint64 conversationId)
{
    std::optional<QJsonObject> newest;
    for (const QJsonObject &message : messagesOf(store, conversationId)) {
        if (!newest || recordId(message) > recordId(*newest))
            newest = message;
    }
    return newest ? QJsonValue(withAuthor(store, *newest)) : QJsonValue(QJsonValue::Null);
}

int unreadCount(const RecordStore &store, qint64 conversationId, qint64 userId)
{
    const auto mark = readMarkOf(store, conversationId, userId);
    const qint64 lastRead = mark ? intOf(*mark, QStringLiteral("last_read_id")) : 0;
    int count = 0;
    for (const QJsonObject &message : messagesOf(store, conversationId))
        count += recordId(message) > lastRead ? 1 : 0;
    return count;
}

void markRead(const ServerContext &context, qint64 conversationId, qint64 userId)
{
    qint64 newestId = 0;
    for (const QJsonObject &message : messagesOf(context.store, conversationId))
        newestId = qMax(newestId, recordId(message));
    if (auto mark = readMarkOf(context.store, conversationId, userId)) {
        mark->insert(QStringLiteral("last_read_id"), newestId);
        context.store.replace(readsTable, *mark);
        return;
    }
    context.store.insert(readsTable,
                         {{QStringLiteral("id_conversation"), conversationId},
                          {QStringLiteral("id_utilisateur"), userId},
                          {QStringLiteral("last_read_id"), newestId}});
}

} // namespace kelza::devserver::group_chat
