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
const QString insertHead =
    QStringLiteral("INSERT INTO pending_operations (id, entity_type, operation, method, endpoint, payload, "
                   "local_entity_id, created_at, retry_count, last_error, idempotency_key)");
const QString insertRow = QStringLiteral("(?, ?, ?, ?, ?, CAST(? AS TEXT), ?, "
                                         "coalesce(?, CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
                                         "coalesce(?, 0), ?, coalesce(?, lower(hex(randomblob(16)))))");
const SqlStatement insertStatement(insertHead + QStringLiteral(" VALUES ") + insertRow);
const SqlRowsStatements insertRowsStatements(insertHead, insertRow);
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

void appendParameters(const PendingOperationValues &values, QVariantList &parameters)
{
    parameters << present(values.id) << *values.entityType << *values.operation << *values.method << *values.endpoint
               << presentNullable(values.payload) << presentNullable(values.localEntityId)
               << (values.createdAt ? QVariant(storedSeconds(*values.createdAt)) : QVariant())
               << present(values.retryCount) << presentNullable(values.lastError) << present(values.idempotencyKey);
}

} // namespace

qint64 insert(SqlSession &session, const PendingOperationValues &values)
{
    values.checkInsertable();
    QVariantList parameters;
    appendParameters(values, parameters);
    const QSqlQuery &query = session.run(insertStatement, parameters);
    return query.lastInsertId().toLongLong();
}

void insertAll(SqlSession &session, const QList<const PendingOperationValues *> &rows)
{
    for (const PendingOperationValues *values : rows) {
        values->checkInsertable();
    }
    writeRowsGrouped(
        session, rows.size(), insertRowsStatements, [](qsizetype) { return true; },
        [&rows](qsizetype i, QVariantList &parameters) { appendParameters(*rows.at(i), parameters); },
        [&](qsizetype i) { insert(session, *rows.at(i)); });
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
