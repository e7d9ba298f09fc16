#pragma once

#include "core/database/database_values.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace kelza {

class SqlSession;

// Writes that the local store applies together, in one transaction: all of them or none.
// The sync pull writes a page of records this way, and an offline write stores its outbox
// row and its optimistic cache row this way, so that a crash cannot leave one without the
// other. Each method records one write with the effect of the AppDatabase operation of the
// same name; value sets are checked when they are added.
class DatabaseBatch
{
public:
    // Makes room for that many writes, so that a batch of known size is built without
    // moving the writes already added.
    void reserve(qsizetype writes) { m_writes.reserve(writes); }

    void insertOrUpdate(CachedEntityValues values);
    // The same write as insertOrUpdate(CachedEntityValues::insert(...)) for a record whose
    // id is UTF-8 text already, as a page of the server's JSON gives it: the id reaches
    // SQLite with no UTF-16 copy on the way.
    void insertOrUpdateRecord(const QString &entityType, QByteArray utf8Id, QByteArray json,
                              const QDateTime &updatedAt);
    void markDeletedLocally(const QString &entityType, const QString &entityId);
    // Deletes the cache row of that key (the optimistic copy of a record created offline).
    void removeEntity(const QString &entityType, const QString &entityId);
    void enqueueOperation(const QString &endpoint, const QString &entityType, const QString &localEntityId,
                          const QString &method, const QString &operation, const std::optional<QByteArray> &payload);
    void removeOperation(qint64 id);
    void setLastSyncedAt(const QString &entityType, const QDateTime &at);

    bool isEmpty() const { return m_writes.isEmpty(); }
    qsizetype size() const { return m_writes.size(); }
    bool changesCachedEntities() const;
    bool touchesOutbox() const;

    // Runs the writes in order; the database worker calls it inside the transaction.
    void apply(SqlSession &session) const;

private:
    struct EntityKey
    {
        QString entityType;
        QString entityId;
    };
    struct MarkDeleted : EntityKey
    { };
    struct RemoveEntity : EntityKey
    { };
    struct Record
    {
        QString entityType;
        QByteArray utf8Id;
        QByteArray json;
        QDateTime updatedAt;
    };
    struct RemoveOperation
    {
        qint64 id;
    };
    // A queued write's value set is several times the size of a cache row's: it is kept
    // out of line, so that every write of a page of cache rows does not take its size.
    struct QueueOperation
    {
        std::shared_ptr<const PendingOperationValues> values;
    };
    using Write = std::variant<CachedEntityValues, Record, MarkDeleted, RemoveEntity, QueueOperation, RemoveOperation,
                               SyncMetaValues>;

    QList<Write> m_writes;
};

} // namespace kelza
