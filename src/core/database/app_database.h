#pragma once

#include "core/database/database_batch.h"
#include "core/database/database_rows.h"
#include "core/database/database_values.h"
#include "platform/providers/stream.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QSqlDatabase;

namespace kelza {

class DatabaseWorker;
class SqlSession;

// The application's SQLite database: the cache of server records (cached_entities), the
// outbox of writes waiting for the server (pending_operations) and the sync watermarks
// (sync_meta).
//
// Every operation runs on one background worker that owns the connection, one after the
// other in the order they are called, and returns a task to await on the calling (UI)
// thread. A write that touches the outbox is synced to the disk before it is reported
// done; a write of the cache only may be lost by a power cut (never by a crash of the
// process), as it can be pulled again. The file and its folder, when the store creates
// it, are readable by their owner only. Errors of SQLite and of the file system reach the caller as DatabaseError; a
// value set lacking a column an insert needs is refused with std::invalid_argument before
// any SQL runs. The file is opened by the first operation. JSON texts are UTF-8 bytes;
// date-times are kept in whole seconds and read back as local times.
class AppDatabase : public QObject
{
    Q_OBJECT

public:
    using PathResolver = std::function<QString()>;

    static inline const QString fileName = QStringLiteral("kelza_local.sqlite");
    // "kelza_local.sqlite" in the user's documents folder.
    static QString documentsFilePath();

    // filePath is asked for the file's path when the database opens.
    explicit AppDatabase(PathResolver filePath = &AppDatabase::documentsFilePath, QObject *parent = nullptr);
    ~AppDatabase() override;

    // --- cached_entities
    // Inserts the row, or updates data and updated_at of the row with the same key;
    // dirty and deleted_locally keep their stored values.
    QCoro::Task<> upsertEntity(QString entityType, QString entityId, QByteArray json, QDateTime updatedAt);
    // Marks that row deleted; a missing row is not created.
    QCoro::Task<> markDeletedLocally(QString entityType, QString entityId);
    // The row, also when it is marked deleted.
    QCoro::Task<std::optional<CachedEntity>> findOne(QString entityType, QString entityId);
    // The new data of a row, from the row as stored; none leaves the row as it is.
    using EntityChange = std::function<std::optional<QByteArray>(const CachedEntity &row)>;
    // Reads the row of that key (also when it is marked deleted) and stores the data
    // `change` gives for it with `updatedAt`, in one step of the worker: no other operation
    // runs between the read and the write, so that changes asked one after the other each
    // start from the row the previous one wrote. `change` runs on the worker thread, and
    // what it throws reaches the caller. A missing row is not created. Resolves to whether
    // the row was written.
    QCoro::Task<bool> updateEntity(QString entityType, QString entityId, EntityChange change, QDateTime updatedAt);
    // The rows of the type not marked deleted, most recently updated first.
    QCoro::Task<QList<CachedEntity>> allOfType(QString entityType);
    // The same list as a stream: each listener receives the current list first, then a
    // fresh list after writes to cached_entities made through this class, whatever the
    // row's type. Several writes made while a list is being read are answered by one
    // further list. A failed read is delivered as an error; the next write reads again.
    Stream<QList<CachedEntity>> watchAllOfType(const QString &entityType);

    // --- pending_operations
    // Queues a write; gives its queue number.
    QCoro::Task<qint64> enqueueOperation(QString endpoint, QString entityType, QString localEntityId, QString method,
                                         QString operation, std::optional<QByteArray> payload);
    // Every queued write in queue order (created_at, then id).
    QCoro::Task<QList<PendingOperation>> pendingOps();
    QCoro::Task<> recordOperationFailure(qint64 id, QString message);
    QCoro::Task<> removeOperation(qint64 id);

    // --- sync_meta
    // The watermark of the type; none when it was never stored or does not parse.
    QCoro::Task<std::optional<QDateTime>> lastSyncedAt(QString entityType);
    // Stores the watermark as ISO-8601 text ("Z" for a UTC time, no zone for a local time).
    QCoro::Task<> setLastSyncedAt(QString entityType, QDateTime at);

    // Any other value of sync_meta, by key; none when it was never stored.
    QCoro::Task<std::optional<QString>> metaValue(QString key);
    QCoro::Task<> setMetaValue(QString key, QString value);

    // Forgets everything that belongs to the signed-in account, in one transaction: every
    // cached row, every queued write and every watermark.
    QCoro::Task<> clearAccountData();
    // Forgets every cached row and every sync watermark, in one transaction, so that the next
    // sync pulls everything again; the queued writes stay.
    QCoro::Task<> clearCache();

    // --- table layer
    // Inserts or updates one cache row with the effect of upsertEntity for a value set
    // made by CachedEntityValues::insert.
    QCoro::Task<> insertOrUpdate(CachedEntityValues values);
    // Applies the writes of the batch in one transaction: all of them or none.
    QCoro::Task<> write(DatabaseBatch batch);
    // A plain SQL statement with bound positional parameters. Streams are not told about
    // what it changes.
    QCoro::Task<> execute(QString sql, QVariantList parameters = {});

    // Lets the running operation finish and closes the file. The operations still waiting
    // and every later one fail with DatabaseError::closed(), so that no caller keeps
    // waiting on a store that is gone; destroying the store closes it.
    void close();
    bool isClosed() const;

Q_SIGNALS:
    // A write through this class changed cached_entities; emitted on this object's thread.
    // `version` counts the cache writes made through this object, in order.
    void cachedEntitiesChanged(quint64 version);
    // A write through this class that may have changed pending_operations succeeded; emitted
    // on this object's thread.
    void outboxChanged();

private:
    friend class EntityListWatch;

    // What a job does, for the durability of its commits: a write that touches the outbox
    // is synced before it is reported done; a write of the cache only is not.
    enum class Access {
        Read,
        CacheWrite,
        OutboxWrite,
    };

    // The rows of a type and the number of cache writes made before they were read.
    struct CacheList
    {
        QList<CachedEntity> rows;
        quint64 version = 0;
    };
    QFuture<CacheList> readCacheList(const QString &entityType);
    template<typename R>
    QFuture<R> submit(Access access, std::function<R(SqlSession &)> job);
    // Runs a write and, when it succeeded, signals the change to the cache.
    QFuture<void> submitCacheWrite(Access access, std::function<void(SqlSession &)> job);
    // Counts a write of the cache and signals it; worker thread only.
    void noteCacheWrite();

    // The statements of the worker's connection, kept while it is open; worker thread only.
    std::unique_ptr<SqlSession> m_session;
    quint64 m_cacheVersion = 0; // worker thread only
    std::unique_ptr<DatabaseWorker> m_worker;
};

} // namespace kelza
