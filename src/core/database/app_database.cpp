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

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QStandardPaths>

#include <QCoro/QCoroFuture>

namespace kelza {

namespace {

DatabaseWorker::Opener openerFor(AppDatabase::PathResolver filePath)
{
    return [filePath = std::move(filePath)](QSqlDatabase &database) {
        const QString path = filePath();
        if (path.isEmpty()) {
            throw DatabaseError(QStringLiteral("Aucun dossier pour la base de données locale."));
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        database.setDatabaseName(path);
        if (!database.open()) {
            throw DatabaseError(database.lastError());
        }
        database_schema::configure(database);
        database_schema::migrate(database);
    };
}

// Operations hand their future to this coroutine instead of awaiting it themselves:
// their frames hold no `this`, and no temporary lives across a suspension (GCC 12
// destroys some temporaries of a co_await operand twice).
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
    , m_worker(std::make_unique<DatabaseWorker>(openerFor(std::move(filePath))))
{ }

AppDatabase::~AppDatabase()
{
    close();
}

void AppDatabase::close()
{
    m_worker->close();
}

template<typename R>
QFuture<R> AppDatabase::submit(std::function<R(SqlSession &)> job)
{
    return m_worker->submit<R>([job = std::move(job)](QSqlDatabase &database) {
        SqlSession session(database);
        return job(session);
    });
}

QFuture<void> AppDatabase::submitCacheWrite(std::function<void(SqlSession &)> job)
{
    // The worker is closed, and so done with this job, before this object goes away.
    return submit<void>([this, job = std::move(job)](SqlSession &session) {
        job(session);
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT cachedEntitiesChanged(); }, Qt::QueuedConnection);
    });
}

QCoro::Task<> AppDatabase::upsertEntity(QString entityType, QString entityId, QByteArray json, QDateTime updatedAt)
{
    return insertOrUpdate(CachedEntityValues::insert(entityType, entityId, json, updatedAt));
}

QCoro::Task<> AppDatabase::insertOrUpdate(CachedEntityValues values)
{
    values.checkInsertable();
    const QFuture<void> written =
        submitCacheWrite([values](SqlSession &session) { cached_entities_table::insertOrUpdate(session, values); });
    co_await written;
}

QCoro::Task<> AppDatabase::markDeletedLocally(QString entityType, QString entityId)
{
    return awaitFuture(submitCacheWrite([entityType, entityId](SqlSession &session) {
        cached_entities_table::markDeletedLocally(session, entityType, entityId);
    }));
}

QCoro::Task<std::optional<CachedEntity>> AppDatabase::findOne(QString entityType, QString entityId)
{
    return awaitFuture(submit<std::optional<CachedEntity>>([entityType, entityId](SqlSession &session) {
        return cached_entities_table::findOne(session, entityType, entityId);
    }));
}

QCoro::Task<QList<CachedEntity>> AppDatabase::allOfType(QString entityType)
{
    return awaitFuture(queryAllOfType(entityType));
}

QFuture<QList<CachedEntity>> AppDatabase::queryAllOfType(const QString &entityType)
{
    return submit<QList<CachedEntity>>(
        [entityType](SqlSession &session) { return cached_entities_table::allOfType(session, entityType); });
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
    return awaitFuture(
        submit<qint64>([values](SqlSession &session) { return pending_operations_table::insert(session, values); }));
}

QCoro::Task<QList<PendingOperation>> AppDatabase::pendingOps()
{
    return awaitFuture(
        submit<QList<PendingOperation>>([](SqlSession &session) { return pending_operations_table::all(session); }));
}

QCoro::Task<> AppDatabase::recordOperationFailure(qint64 id, QString message)
{
    return awaitFuture(submit<void>(
        [id, message](SqlSession &session) { pending_operations_table::recordFailure(session, id, message); }));
}

QCoro::Task<> AppDatabase::removeOperation(qint64 id)
{
    return awaitFuture(submit<void>([id](SqlSession &session) { pending_operations_table::remove(session, id); }));
}

QCoro::Task<std::optional<QDateTime>> AppDatabase::lastSyncedAt(QString entityType)
{
    return awaitFuture(
        submit<std::optional<QDateTime>>([key = sync_meta_table::lastSyncKey(entityType)](SqlSession &session) {
            const std::optional<QString> text = sync_meta_table::value(session, key);
            return text ? parseIsoDateTime(*text) : std::nullopt;
        }));
}

QCoro::Task<> AppDatabase::setLastSyncedAt(QString entityType, QDateTime at)
{
    const SyncMetaValues values{sync_meta_table::lastSyncKey(entityType), isoDateTimeText(at)};
    return awaitFuture(
        submit<void>([values](SqlSession &session) { sync_meta_table::insertOrUpdate(session, values); }));
}

QCoro::Task<std::optional<QString>> AppDatabase::metaValue(QString key)
{
    return awaitFuture(
        submit<std::optional<QString>>([key](SqlSession &session) { return sync_meta_table::value(session, key); }));
}

QCoro::Task<> AppDatabase::setMetaValue(QString key, QString value)
{
    const SyncMetaValues values{key, value};
    return awaitFuture(
        submit<void>([values](SqlSession &session) { sync_meta_table::insertOrUpdate(session, values); }));
}

QCoro::Task<> AppDatabase::clearAccountData()
{
    return awaitFuture(submitCacheWrite([](SqlSession &session) {
        session.transaction([&] {
            session.run(QStringLiteral("DELETE FROM cached_entities"));
            session.run(QStringLiteral("DELETE FROM pending_operations"));
            sync_meta_table::removeWatermarks(session);
        });
    }));
}

QCoro::Task<> AppDatabase::write(DatabaseBatch batch)
{
    auto job = [batch](SqlSession &session) { session.transaction([&] { batch.apply(session); }); };
    return awaitFuture(batch.changesCachedEntities() ? submitCacheWrite(job) : submit<void>(job));
}

QCoro::Task<> AppDatabase::execute(QString sql, QVariantList parameters)
{
    return awaitFuture(submit<void>([sql, parameters](SqlSession &session) { session.run(sql, parameters); }));
}

} // namespace kelza
