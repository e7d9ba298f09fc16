#include "core/database/pending_operations_table.h"

#include "core/database/sql_session.h"

#include <QSqlQuery>

namespace kelza::pending_operations_table {

namespace {

template<typename T>
QVariant nullable(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

template<typename T>
std::optional<T> optionalValue(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<T>(value.value<T>());
}

// Every column is bound; an absent column is bound as null and takes its default.
const SqlStatement insertStatement(
    QStringLiteral("INSERT INTO pending_operations (id, entity_type, operation, method, endpoint, payload, "
                   "local_entity_id, created_at, retry_count, last_error, idempotency_key) "
                   "VALUES (?, ?, ?, ?, ?, CAST(? AS TEXT), ?, "
                   "coalesce(?, CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), coalesce(?, 0), ?, "
                   "coalesce(?, lower(hex(randomblob(16)))))"));
const SqlStatement allStatement(
    QStringLiteral("SELECT id, entity_type, operation, method, endpoint, CAST(payload AS BLOB), local_entity_id, "
                   "created_at, retry_count, last_error, idempotency_key "
                   "FROM pending_operations ORDER BY created_at ASC, id ASC"));
const SqlStatement recordFailureStatement(QStringLiteral("UPDATE pending_operations SET last_error = ? WHERE id = ?"));
const SqlStatement removeStatement(QStringLiteral("DELETE FROM pending_operations WHERE id = ?"));
// randomblob() is evaluated for each row.
const SqlStatement giveKeysStatement(QStringLiteral("UPDATE pending_operations "
                                                    "SET idempotency_key = lower(hex(randomblob(16))) "
                                                    "WHERE idempotency_key IS NULL OR idempotency_key = ''"));

template<typename T>
QVariant present(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

template<typename T>
QVariant presentNullable(const std::optional<std::optional<T>> &value)
{
    return value ? nullable(*value) : QVariant();
}

} // namespace

qint64 insert(SqlSession &session, const PendingOperationValues &values)
{
    values.checkInsertable();
    const QVariant createdAt = values.createdAt ? QVariant(storedSeconds(*values.createdAt)) : QVariant();
    const QSqlQuery &query =
        session.run(insertStatement,
                    {present(values.id), *values.entityType, *values.operation, *values.method, *values.endpoint,
                     presentNullable(values.payload), presentNullable(values.localEntityId), createdAt,
                     present(values.retryCount), presentNullable(values.lastError), present(values.idempotencyKey)});
    return query.lastInsertId().toLongLong();
}

QList<PendingOperation> all(SqlSession &session)
{
    QSqlQuery &query = session.run(allStatement);
    QList<PendingOperation> rows;
    while (query.next()) {
        PendingOperation row;
        row.id = query.value(0).toLongLong();
        row.entityType = query.value(1).toString();
        row.operation = query.value(2).toString();
        row.method = query.value(3).toString();
        row.endpoint = query.value(4).toString();
        row.payload = optionalValue<QByteArray>(query.value(5));
        row.localEntityId = optionalValue<QString>(query.value(6));
        row.createdAt = fromStoredSeconds(query.value(7).toLongLong());
        row.retryCount = query.value(8).toInt();
        row.lastError = optionalValue<QString>(query.value(9));
        row.idempotencyKey = query.value(10).toString();
        rows.append(row);
    }
    return rows;
}

void recordFailure(SqlSession &session, qint64 id, const QString &message)
{
    session.run(recordFailureStatement, {message, id});
}

void remove(SqlSession &session, qint64 id)
{
    session.run(removeStatement, {id});
}

void giveKeysToKeylessRows(SqlSession &session)
{
    session.run(giveKeysStatement);
}

} // namespace kelza::pending_operations_table
