/*
 * Gives local-first repositories their shared parts: local ids and keys, JSON conversion of
 * records and answers, and outbox entries. Times, ids and keys come from the one clock chosen at
 * construction. Outbox entries go only into the caller's batch, so nothing is stored until that
 * batch is applied.
 */
#include "core/database/local_first_repository.h"

#include "core/network/failure.h"
#include "platform/storage/database_error.h"
#include "platform/system/clock.h"

#include <QCoro/QCoroFuture>
#include <QLoggingCategory>
#include <QtConcurrentRun>

#include <atomic>

namespace kelza {

namespace {

Q_LOGGING_CATEGORY(lcCache, "kelza.database")

} // namespace

LocalFirstRepositoryBase::LocalFirstRepositoryBase(AppDatabase &db, ApiClient &api, QString entityType,
                                                   const Clock *clock)
    : m_db(&db)
    , m_api(api)
    , m_entityType(std::move(entityType))
    , m_clock(clock ? *clock : systemClock())
{ }

AppDatabase &LocalFirstRepositoryBase::db() const
{
    if (!m_db)
        throw DatabaseError::closed();
    return *m_db;
}

qint64 LocalFirstRepositoryBase::localRecordId() const
{
    // Negative for a clock after 1970, so it cannot equal a positive id: 1709647629120 ms gives
    // -1709647629120.
    return -m_clock.now().toMSecsSinceEpoch();
}

boost::json::object LocalFirstRepositoryBase::unwrap(boost::json::object object)
{
    // Turns {"item": {"id": 7}} into {"id": 7}. With two members, or a single one that is no
    // object, the input comes back unchanged.
    if (object.size() == 1 && object.begin()->value().is_object())
        return std::move(object.begin()->value().get_object());
    return object;
}

boost::json::object LocalFirstRepositoryBase::answerObject(boost::json::value answer)
{
    // get_object() requires a value that holds an object, so this call has to come first.
    json::objectValue(answer);
    return std::move(answer.get_object());
}

QCoro::Task<QByteArray> LocalFirstRepositoryBase::serializedAway(boost::json::object record)
{
    // The lambda owns the record, so the pool thread shares no data with the waiting coroutine.
    auto serializing = QtConcurrent::run([record = std::move(record)]() mutable {
        QByteArray text = json::serializeJson(record);
        // Frees the record's tree on the pool thread as well.
        record = boost::json::object();
        return text;
    });
    co_return co_await serializing;
}

bool LocalFirstRepositoryBase::isUnreachable(const http::TransportError &error)
{
    // A failure with a status code counts as reached, whatever the code.
    return !Failure::fromTransportError(error).statusCode().has_value();
}

boost::json::object LocalFirstRepositoryBase::recordOf(const CachedEntity &row)
{
    return json::objectValue(json::parseJson(row.data));
}

void LocalFirstRepositoryBase::warnUndecodable(const CachedEntity &row, const std::exception &error)
{
    // The errors of the JSON layer name keys and types, never values.
    qCWarning(lcCache).noquote() << "cache row" << row.entityType << row.entityId
                                 << "left out of the list, it cannot be decoded:" << error.what();
}

QString LocalFirstRepositoryBase::newLocalKey() const
{
    // Two writes within the same microsecond (or a clock set back) still get keys of
    // their own: a shared key would make the second optimistic copy replace the first.
    static std::atomic<qint64> lastIssued{0};
    // The clock value is in whole milliseconds, so this is a multiple of 1000. With 5000 issued
    // last, a clock still at 5000 gives 5001, and one then set back to 3000 gives 5002.
    const qint64 micros = m_clock.now().toMSecsSinceEpoch() * 1000;
    qint64 previous = lastIssued.load();
    qint64 issued = 0;
    // A failed exchange loads the current value into previous, so the next round counts on from
    // what another thread issued.
    do {
        issued = std::max(micros, previous + 1);
    } while (!lastIssued.compare_exchange_weak(previous, issued));
    return QStringLiteral("local_") + QString::number(issued);
}

QDateTime LocalFirstRepositoryBase::now() const
{
    return m_clock.now().toLocalTime();
}

void LocalFirstRepositoryBase::queueOperation(DatabaseBatch &batch, const QString &endpoint, const QString &key,
                                              const QByteArray &method, const QString &operation,
                                              const std::optional<boost::json::value> &payload) const
{
    // An absent payload stays none, while a JSON null becomes the text "null".
    std::optional<QByteArray> payloadText;
    if (payload)
        payloadText = json::serializeJson(*payload);
    batch.enqueueOperation(endpoint, m_entityType, key, QString::fromLatin1(method), operation, payloadText);
}

} // namespace kelza
