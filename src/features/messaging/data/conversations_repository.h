#pragma once

#include "core/database/local_first_repository.h"
#include "core/sync/syncable_resource.h"
#include "features/messaging/data/models/conversation.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

namespace kelza {

class Clock;

// The group conversations and their membership. The cache holds the user's groups (rows
// of the entity type "conversation", written by the sync service's pull of
// "/conversations" and by create()); every other read and write goes to the server
// directly and leaves the cache as it is.
//
// A transport error reaches the caller as its Failure, except in create(); any other error
// (an answer of the wrong shape, a group that does not read) passes unchanged.
class ConversationsRepository final : public LocalFirstRepository<Conversation>
{
public:
    static inline const QString entityTypeName = QStringLiteral("conversation");

    // Both must outlive the repository; `clock` gives "now" (the system clock when none).
    ConversationsRepository(AppDatabase &db, ApiClient &api, const Clock *clock = nullptr);

    // The signed-in user's groups, in the server's order.
    QCoro::Task<QList<Conversation>> mine();
    // The directory: public groups and the user's own whose subject holds `search` (sent
    // as it is, and only when not empty), by subject in that direction.
    QCoro::Task<QList<Conversation>> discover(QString search, bool descending);
    // One group from the server; not cached.
    QCoro::Task<Conversation> fetchDetail(qint64 conversationId);
    QCoro::Task<> addUser(qint64 conversationId, qint64 userId);
    // role: 0 banned, 1 member, 2 administrator.
    QCoro::Task<> setMemberStatus(qint64 conversationId, qint64 userId, int role);
    QCoro::Task<> join(qint64 conversationId);
    QCoro::Task<> leave(qint64 conversationId);
    // The three values are sent as they are, empty ones included; the cache is not updated.
    QCoro::Task<> updateGroup(qint64 conversationId, QString subject, QString description, QString type);
    // A local-first write: the server's group, or, when the server cannot be reached, the
    // group as written here (a negative id, owner 0, status "1"), queued for the next
    // sync. An error answer of the server reaches the caller as the transport error itself.
    QCoro::Task<Conversation> create(QString subject, QString description, QString type);

    // The resource the sync service pulls for this repository.
    static SyncableResource syncResource();
};

} // namespace kelza
