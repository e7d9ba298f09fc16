#include "core/database/app_database.h"

#include "core/database/cached_entities_table.h"
#include "core/database/database_schema.h"
#include "core/database/entity_list_watch.h"
#include "core/database/iso_date_time.h"
#include "core/database/pending_operations_table.h"
#include "core/database/sql_session.h"
#include "core/database/sync_meta_table.h"
#include "platform/storage/database_error.h"
#include "platform/storage/database_worker.h"
#include "platform/storage/owner_only_files.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStandardPaths>

#include <QCoro/QCoroFuture>

#include <exception>
#include <functional>

namespace kelza {

namespace {

Q_LOGGING_CATEGORY(lcDatabase, "kelza.database")

// The file and the files SQLite keeps beside it (left there by a crash) are made
// owner-only; SQLite gives the files it creates later the mode of the database file.
void restrictAccess(const QString &path)
{
    bool restricted = owner_only_files::prepareFile(path);
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        restricted = owner_only_files::restrictFile(path + QLatin1String(suffix)) && restricted;
    }
    if (!restricted) {
        // Opening reports what stops it; a file that opens stays usable.
        qCWarning(lcDatabase) << "the local database cannot be made readable by its owner only";
    }
}

DatabaseWorker::Opener openerFor(AppDatabase::PathResolver filePath)
{
    return [filePath = std::move(filePath)](QSqlDatabase &database) {
        const QString path = filePath();
        if (path.isEmpty()) {
            throw DatabaseError(QStringLiteral("Aucun dossier pour la base de données locale."));
        }
        restrictAccess(path);
        database.setDatabaseName(path);
        if (!database.open()) {
            throw DatabaseError(database.lastError());
        }
        database_schema::configure(database);
        database_schema::migrate(database);
    };
}

// Lets the statements of a job go when the job ends, however it ends.
struct Releasing
{
    SqlSession &session;
    ~Releasing() { session.release(); }
};

// Runs `tell` when the job ends without an exception.
struct TellOnSuccess
{
    std::function<void()> tell;
    ~TellOnSuccess()
    {
        if (std::uncaught_exceptions() == 0)
            tell();
    }
};

// Operations hand their future to this coroutine instead of awaiting it themselves:
// their frames hold no `this`, and no temporary lives across a suspension (GCC 12 destroys
// twice an aggregate temporary of a full-expression holding co_await).
template<typename R>
QCoro::Task<R> awaitFuture(QFuture<R> future)
{
    if constexpr (std::is_void_v<R>) {
        co_await future;
    } else {
        co_return co_await future;
    }
}

} // namespace

QString AppDatabase::documentsFilePath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QString() : QDir(documents).filePath(fileName);
}

AppDatabase::AppDatabase(PathResolver filePath, QObject *parent)
    : QObject(parent)
    // The session goes on the worker thread, before the connection it uses.
    , m_worker(std::make_unique<DatabaseWorker>(openerFor(std::move(filePath)), [this] { m_session.reset(); }))
{ }

AppDatabase::~AppDatabase()
{
    close();
}

void AppDatabase::close()
{
    m_worker->close();
}

bool AppDatabase::isClosed() const
{
    return m_worker->isClosed();
}

template<typename R>
QFuture<R> AppDatabase::submit(Access access, std::function<R(SqlSession &)> job)
{
    // The worker is closed, and so done with this job, before this object goes away.
    return m_worker->submit<R>([this, access, job = std::move(job)](QSqlDatabase &database) {
        if (!m_session) {
            m_session = std::make_unique<SqlSession>(database);
        }
        SqlSession &session = *m_session;
        if (access != Access::Read) {
            session.setDurability(access == Access::OutboxWrite ? Durability::Outbox : Durability::Cache);
        }
        const Releasing releasing{session};
        if (access != Access::OutboxWrite)
            return job(session);
        const TellOnSuccess tell{[this] {
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT outboxChanged(); }, Qt::QueuedConnection);
        }};
        return job(session);
    });
}

QFuture<void> AppDatabase::submitCacheWrite(Access access, std::function<void(SqlSession &)> job)
{
    return submit<void>(access, [this, job = std::move(job)](SqlSession &session) {
        job(session);
        noteCacheWrite();
    });
}

void AppDatabase::noteCacheWrite()
{
    const quint64 version = ++m_cacheVersion;
    QMetaObject::invokeMethod(
        this, [this, version] { Q_EMIT cachedEntitiesChanged(version); }, Qt::QueuedConnection);
}

QCoro::Task<> AppDatabase::upsertEntity(QString entityType, QString entityId, QByteArray json, QDateTime updatedAt)
{
    return insertOrUpdate(CachedEntityValues::insert(entityType, entityId, json, updatedAt));
}

QCoro::Task<> AppDatabase::insertOrUpdate(CachedEntityValues values)
{
    values.checkInsertable();
    const QFuture<void> written = submitCacheWrite(
        Access::CacheWrite, [values](SqlSession &session) { cached_entities_table::insertOrUpdate(session, values); });
    co_await written;
}

QCoro::Task<> AppDatabase::markDeletedLocally(QString entityType, QString entityId)
{
    return awaitFuture(submitCacheWrite(Access::CacheWrite, [entityType, entityId](SqlSession &session) {
        cached_entities_table::markDeletedLocally(session, entityType, entityId);
    }));
}

QCoro::Task<std::optional<CachedEntity>> AppDatabase::findOne(QString entityType, QString entityId)
{
    return awaitFuture(submit<std::optional<CachedEntity>>(Access::Read, [entityType, entityId](SqlSession &session) {
        return cached_entities_table::findOne(session, entityType, entityId);
    }));
}

QCoro::Task<bool> AppDatabase::updateEntity(QString entityType, QString entityId, EntityChange change,
                                            QDateTime updatedAt)
{
    return awaitFuture(submit<bool>(
        Access::CacheWrite, [this, entityType, entityId, change = std::move(change), updatedAt](SqlSession &session) {
            const std::optional<CachedEntity> row = cached_entities_table::findOne(session, entityType, entityId);
            if (!row)
                return false;
            const std::optional<QByteArray> data = change(*row);
            if (!data)
                return false;
            cached_entities_table::insertOrUpdate(session,
                                                  CachedEntityValues::insert(entityType, entityId, *data, updatedAt));
            noteCacheWrite();
            return true;
        }));
}

QCoro::Task<QList<CachedEntity>> AppDatabase::allOfType(QString entityType)
{
    return awaitFuture(submit<QList<CachedEntity>>(Access::Read, [entityType](SqlSession &session) {
        return cached_entities_table::allOfType(session, entityType);
    }));
}

QFuture<AppDatabase::CacheList> AppDatabase::readCacheList(const QString &entityType)
{
    return submit<CacheList>(Access::Read, [this, entityType](SqlSession &session) {
        return CacheList{cached_entities_table::allOfType(session, entityType), m_cacheVersion};
    });
}

Stream<QList<CachedEntity>> AppDatabase::watchAllOfType(const QString &entityType)
{
    using Rows = QList<CachedEntity>;
    return Stream<Rows>([database = QPointer<AppDatabase>(this), entityType](Stream<Rows>::OnValue onValue,
                                                                             Stream<Rows>::OnError onError) {
        if (!database) {
            onError(std::make_exception_ptr(DatabaseError::closed()));
            return Subscription();
        }
        // Owned by the database, so it goes with it; otherwise it ends with the subscription.
        QPointer<EntityListWatch> watch = new EntityListWatch(*database, entityType);
        QObject::connect(watch, &EntityListWatch::listRead, watch, std::move(onValue));
        QObject::connect(watch, &EntityListWatch::readFailed, watch, std::move(onError));
        return Subscription([watch] {
            if (watch) {
                watch->disconnect();
                watch->deleteLater();
            }
        });
    });
}

QCoro::Task<qint64> AppDatabase::enqueueOperation(QString endpoint, QString entityType, QString localEntityId,
                                                  QString method, QString operation, std::optional<QByteArray> payload)
{
    const PendingOperationValues values =
        PendingOperationValues::queued(endpoint, entityType, localEntityId, method, operation, payload);
    return awaitFuture(submit<qint64>(Access::OutboxWrite, [values](SqlSession &session) {
        return pending_operations_table::insert(session, values);
    }));
}

QCoro::Task<QList<PendingOperation>> AppDatabase::pendingOps()
{
    return awaitFuture(submit<QList<PendingOperation>>(
        Access::Read, [](SqlSession &session) { return pending_operations_table::all(session); }));
}

QCoro::Task<> AppDatabase::recordOperationFailure(qint64 id, QString message)
{
    return awaitFuture(submit<void>(Access::OutboxWrite, [id, message](SqlSession &session) {
        pending_operations_table::recordFailure(session, id, message);
    }));
}

QCoro::Task<> AppDatabase::removeOperation(qint64 id)
{
    return awaitFuture(submit<void>(Access::OutboxWrite,
                                    [id](SqlSession &session) { pending_operations_table::remove(session, id); }));
}

QCoro::Task<std::optional<QDateTime>> AppDatabase::lastSyncedAt(QString entityType)
{
    return awaitFuture(submit<std::optional<QDateTime>>(
        Access::Read, [key = sync_meta_table::lastSyncKey(entityType)](SqlSession &session) {
            const std::optional<QString> text = sync_meta_table::value(session, key);
            return text ? parseIsoDateTime(*text) : std::nullopt;
        }));
}

QCoro::Task<> AppDatabase::setLastSyncedAt(QString entityType, QDateTime at)
{
    const SyncMetaValues values{sync_meta_table::lastSyncKey(entityType), isoDateTimeText(at)};
    return awaitFuture(submit<void>(
        Access::CacheWrite, [values](SqlSession &session) { sync_meta_table::insertOrUpdate(session, values); }));
}

QCoro::Task<std::optional<QString>> AppDatabase::metaValue(QString key)
{
    return awaitFuture(submit<std::optional<QString>>(
        Access::Read, [key](SqlSession &session) { return sync_meta_table::value(session, key); }));
}

QCoro::Task<> AppDatabase::setMetaValue(QString key, QString value)
{
    const SyncMetaValues values{key, value};
    return awaitFuture(submit<void>(
        Access::CacheWrite, [values](SqlSession &session) { sync_meta_table::insertOrUpdate(session, values); }));
}

QCoro::Task<> AppDatabase::clearAccountData()
{
    return awaitFuture(submitCacheWrite(Access::OutboxWrite, [](SqlSession &session) {
        session.transaction([&] {
            session.run(QStringLiteral("DELETE FROM cached_entities"));
            session.run(QStringLiteral("DELETE FROM pending_operations"));
            sync_meta_table::removeWatermarks(session);
        });
    }));
}

QCoro::Task<> AppDatabase::clearCache()
{
    return awaitFuture(submitCacheWrite(Access::CacheWrite, [](SqlSession &session) {
        session.transaction([&] {
            session.run(QStringLiteral("DELETE FROM cached_entities"));
            sync_meta_table::removeWatermarks(session);
        });
    }));
}

QCoro::Task<> AppDatabase::write(DatabaseBatch batch)
{
    auto job = [batch](SqlSession &session) { session.transaction([&] { batch.apply(session); }); };
    const Access access = batch.touchesOutbox() ? Access::OutboxWrite : Access::CacheWrite;
    return awaitFuture(batch.changesCachedEntities() ? submitCacheWrite(access, job) : submit<void>(access, job));
}

QCoro::Task<> AppDatabase::execute(QString sql, QVariantList parameters)
{
    // Whatever the statement touches, it is synced as an outbox write would be.
    return awaitFuture(
        submit<void>(Access::OutboxWrite, [sql, parameters](SqlSession &session) { session.run(sql, parameters); }));
}

} // namespace kelza
