#pragma once

#include "core/database/app_database.h"
#include "core/database/database_batch.h"
#include "core/database/database_rows.h"
#include "core/network/api_client.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_reader.h"
#include "platform/providers/stream.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace kelza {

class Clock;

// What the local-first repositories share whatever their model: the store, the client,
// the entity type of their records and the small rules of the local-first writes.
class LocalFirstRepositoryBase
{
protected:
    // `clock` gives "now" (the system clock when none); it must outlive the repository.
    LocalFirstRepositoryBase(AppDatabase &db, ApiClient &api, QString entityType, const Clock *clock);
    ~LocalFirstRepositoryBase() = default;
    LocalFirstRepositoryBase(const LocalFirstRepositoryBase &) = delete;
    LocalFirstRepositoryBase &operator=(const LocalFirstRepositoryBase &) = delete;

    // The store; throws DatabaseError::closed() once it is gone, as a closed store does, so
    // that a read or write that outlives it (a fetch ending after it was destroyed) stops
    // there.
    AppDatabase &db() const;
    ApiClient &api() const { return m_api; }
    const QString &entityType() const { return m_entityType; }

    // The id of a record created offline: minus the current time in milliseconds since
    // the epoch.
    qint64 localRecordId() const;

    // The object held by a one-member object ({"team": {...}}), or the object itself; taken
    // out of `object` without a copy.
    static boost::json::object unwrap(boost::json::object object);
    // The object an answer holds, taken out of it; throws when it holds something else.
    static boost::json::object answerObject(boost::json::value answer);
    // `record` as cache rows hold it. Written out, then freed, on a worker thread: an answer
    // of many megabytes would hold the UI thread for as long.
    static QCoro::Task<QByteArray> serializedAway(boost::json::object record);
    // True when the call got no JSON error answer from the server (no answer, a time-out,
    // a refused connection, a body that is not a JSON object): the server counts as
    // unreachable and the write goes to the outbox.
    static bool isUnreachable(const http::TransportError &error);
    // The record a cache row holds; throws when its data is not a JSON object.
    static boost::json::object recordOf(const CachedEntity &row);
    // Logs that a list leaves out the row, which cannot be decoded (never its content).
    static void warnUndecodable(const CachedEntity &row, const std::exception &error);

    // "local_" followed by the current time in microseconds since the epoch; never the
    // same key twice in a run.
    QString newLocalKey() const;
    // The current local time, as cache rows are stamped.
    QDateTime now() const;

    // The outbox row of an offline write, in the batch that also holds its cache change.
    void queueOperation(DatabaseBatch &batch, const QString &endpoint, const QString &key, const QByteArray &method,
                        const QString &operation, const std::optional<boost::json::value> &payload) const;

private:
    QPointer<AppDatabase> m_db;
    ApiClient &m_api;
    const QString m_entityType;
    const Clock &m_clock;
};

// The base of the repositories whose records live in the local cache. Reads come from
// the cache (a list, a stream or one record) or from the server with the answer cached;
// writes go through mutate(): the server first, its answer cached; when the server
// cannot be reached, the write is queued in the outbox and an optimistic copy cached in
// the same transaction, to be replayed by the sync service.
template<typename Model>
class LocalFirstRepository : protected LocalFirstRepositoryBase
{
public:
    using FromJson = std::function<Model(const boost::json::object &)>;
    using ToJson = std::function<boost::json::object(const Model &)>;
    // The cache key of a model: the decimal text of its id.
    using IdOf = std::function<QString(const Model &)>;
    // The optimistic record of an offline write; none when there is nothing to cache.
    using BuildLocal = std::function<std::optional<boost::json::object>()>;

    // Sends `method` to `endpoint` with `payload` and gives the server's version of the
    // record (none for "delete"), cached before it returns. When the server cannot be
    // reached the operation is queued under `existingId` (a new "local_" key for a create)
    // and `buildLocal`'s record is cached and returned (nothing is cached and none returned
    // when it gives none); a delete marks the cached record deleted. The operation is
    // queued whatever the optimistic record: when building or reading it fails, the
    // operation is still written and the error then passes. Throws the transport error of
    // a JSON error answer, unchanged, and any error that is not a transport error.
    QCoro::Task<std::optional<Model>> mutate(QString endpoint, QByteArray method, QString operation,
                                             BuildLocal buildLocal, std::optional<QString> existingId,
                                             std::optional<boost::json::value> payload);

    // GET of `path`, the answer cached; errors reach the caller unchanged.
    QCoro::Task<Model> fetchAndCache(QString path);
    // From the cache only; a record marked deleted is found too.
    QCoro::Task<std::optional<Model>> findById(qint64 id);
    // The cached records not marked deleted, most recently updated first. A row that
    // cannot be decoded (not JSON, not an object, refused by the model's reader) is left
    // out with a warning: one bad row never hides the others.
    QCoro::Task<QList<Model>> all();
    // The same list as a stream, read again after every write to the cache. The
    // repository must outlive the stream's listeners.
    Stream<QList<Model>> watchAll();

protected:
    LocalFirstRepository(AppDatabase &db, ApiClient &api, QString entityType, FromJson fromJson, ToJson toJson,
                         IdOf idOf, const Clock *clock = nullptr)
        : LocalFirstRepositoryBase(db, api, std::move(entityType), clock)
        , m_fromJson(std::move(fromJson))
        , m_toJson(std::move(toJson))
        , m_idOf(std::move(idOf))
    { }
    ~LocalFirstRepository() = default;

    Model fromJson(const boost::json::object &record) const { return m_fromJson(record); }
    boost::json::object toJson(const Model &model) const { return m_toJson(model); }
    QString idOf(const Model &model) const { return m_idOf(model); }

    using LocalFirstRepositoryBase::api;
    using LocalFirstRepositoryBase::db;
    using LocalFirstRepositoryBase::entityType;
    using LocalFirstRepositoryBase::localRecordId;

private:
    // Caches the record under the model's key and gives the model.
    QCoro::Task<Model> cacheRecord(boost::json::object record);
    QList<Model> modelsOf(const QList<CachedEntity> &rows) const;

    const FromJson m_fromJson;
    const ToJson m_toJson;
    const IdOf m_idOf;
};

template<typename Model>
QCoro::Task<std::optional<Model>>
LocalFirstRepository<Model>::mutate(QString endpoint, QByteArray method, QString operation, BuildLocal buildLocal,
                                    std::optional<QString> existingId, std::optional<boost::json::value> payload)
{
    const bool isDelete = operation == QLatin1String("delete");
    std::optional<ApiResponse<boost::json::value>> answer;
    try {
        auto sending = api().template request<boost::json::value>(endpoint, payload, method);
        answer = co_await sending;
    } catch (const http::TransportError &error) {
        if (!isUnreachable(error))
            throw;
    }

    if (answer) {
        if (isDelete) {
            if (existingId) {
                auto marking = db().markDeletedLocally(entityType(), *existingId);
                co_await marking;
            }
            co_return std::nullopt;
        }
        boost::json::value body = answer->data ? std::move(*answer->data) : boost::json::value();
        auto caching = cacheRecord(unwrap(answerObject(std::move(body))));
        co_return co_await caching;
    }

    const QString key = existingId.value_or(newLocalKey());
    DatabaseBatch batch;
    queueOperation(batch, endpoint, key, method, operation, payload);
    std::optional<Model> result;
    // The change is queued first: a local copy that cannot be built never loses it.
    std::exception_ptr buildError;
    if (isDelete) {
        batch.markDeletedLocally(entityType(), key);
    } else {
        try {
            if (const std::optional<boost::json::object> record = buildLocal()) {
                result = fromJson(*record);
                batch.insertOrUpdate(
                    CachedEntityValues::insert(entityType(), key, json::serializeJson(*record), now()));
            }
        } catch (...) {
            buildError = std::current_exception();
        }
    }
    auto writing = db().write(std::move(batch));
    co_await writing;
    if (buildError)
        std::rethrow_exception(buildError);
    co_return result;
}

template<typename Model>
QCoro::Task<Model> LocalFirstRepository<Model>::fetchAndCache(QString path)
{
    auto fetching = api().template get<boost::json::object>(path);
    ApiResponse<boost::json::object> answer = co_await fetching;
    auto caching = cacheRecord(unwrap(answer.data ? std::move(*answer.data) : boost::json::object()));
    co_return co_await caching;
}

template<typename Model>
QCoro::Task<std::optional<Model>> LocalFirstRepository<Model>::findById(qint64 id)
{
    auto finding = db().findOne(entityType(), QString::number(id));
    const std::optional<CachedEntity> row = co_await finding;
    if (!row)
        co_return std::nullopt;
    co_return fromJson(recordOf(*row));
}

template<typename Model>
QCoro::Task<QList<Model>> LocalFirstRepository<Model>::all()
{
    auto reading = db().allOfType(entityType());
    const QList<CachedEntity> rows = co_await reading;
    co_return modelsOf(rows);
}

template<typename Model>
Stream<QList<Model>> LocalFirstRepository<Model>::watchAll()
{
    return db().watchAllOfType(entityType()).map([this](const QList<CachedEntity> &rows) { return modelsOf(rows); });
}

template<typename Model>
QCoro::Task<Model> LocalFirstRepository<Model>::cacheRecord(boost::json::object record)
{
    Model model = fromJson(record);
    auto serializing = serializedAway(std::move(record));
    QByteArray text = co_await serializing;
    auto writing = db().upsertEntity(entityType(), idOf(model), std::move(text), now());
    co_await writing;
    co_return model;
}

template<typename Model>
QList<Model> LocalFirstRepository<Model>::modelsOf(const QList<CachedEntity> &rows) const
{
    QList<Model> models;
    models.reserve(rows.size());
    for (const CachedEntity &row : rows) {
        try {
            models.append(fromJson(recordOf(row)));
        } catch (const json::JsonParseError &error) {
            warnUndecodable(row, error);
        } catch (const json::JsonTypeError &error) {
            warnUndecodable(row, error);
        }
    }
    return models;
}

} // namespace kelza
