#pragma once

#include "server_context.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The messages of the group conversations and what each member has read of them.
namespace kelza::devserver::group_chat {

inline const QString conversationsTable = QStringLiteral("conversations");
// {"id", "id_utilisateur", "id_conversation", "message", "fichier", "statut", "created_at"}
inline const QString messagesTable = QStringLiteral("group_messages");
// {"id", "id_conversation", "id_utilisateur", "last_read_id"}: the newest message a member has read.
inline const QString readsTable = QStringLiteral("conversation_reads");

// The user's role in the group (0 banned, 1 member, 2 administrator); none when the user
// is not listed in it.
std::optional<int> roleOf(const QJsonObject &conversation, qint64 userId);
// Listed with a role of 1 or more.
bool isMember(const QJsonObject &conversation, qint64 userId);

// The message with its "author" person reference (null when the author is gone).
QJsonObject withAuthor(const RecordStore &store, QJsonObject message);
// The group's newest message with its author; null when it has none.
QJsonValue lastMessage(const RecordStore &store, qint64 conversationId);
// The group's messages written after the newest one the user has read.
int unreadCount(const RecordStore &store, qint64 conversationId, qint64 userId);
// The user has read every message of the group.
void markRead(const ServerContext &context, qint64 conversationId, qint64 userId);

} // namespace kelza::devserver::group_chat
