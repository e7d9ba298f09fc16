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

QList<SqlColumn> columnsOf(const PendingOperationValues &values)
{
    QList<SqlColumn> columns;
    if (values.id) {
        columns.append({QStringLiteral("id"), *values.id});
    }
    if (values.entityType) {
        columns.append({QStringLiteral("entity_type"), *values.entityType});
    }
    if (values.operation) {
        columns.append({QStringLiteral("operation"), *values.operation});
    }
    if (values.method) {
        columns.append({QStringLiteral("method"), *values.method});
    }
    if (values.endpoint) {
        columns.append({QStringLiteral("endpoint"), *values.endpoint});
    }
    if (values.payload) {
        columns.append({QStringLiteral("payload"), nullable(*values.payload), true});
    }
    if (values.localEntityId) {
        columns.append({QStringLiteral("local_entity_id"), nullable(*values.localEntityId)});
    }
    if (values.createdAt) {
        columns.append({QStringLiteral("created_at"), storedSeconds(*values.createdAt)});
    }
    if (values.retryCount) {
        columns.append({QStringLiteral("retry_count"), *values.retryCount});
    }
    if (values.lastError) {
        columns.append({QStringLiteral("last_error"), nullable(*values.lastError)});
    }
    return columns;
}

} // namespace

qint64 insert(SqlSession &session, const PendingOperationValues &values)
{
    values.checkInsertable();
    const QList<SqlColumn> columns = columnsOf(values);
    const QSqlQuery &query =
        session.run(insertStatement(QStringLiteral("pending_operations"), columns), boundValues(columns));
    return query.lastInsertId().toLongLong();
}

QList<PendingOperation> all(SqlSession &session)
{
    QSqlQuery &query =
        session.run(QStringLiteral("SELECT id, entity_type, operation, method, endpoint, CAST(payload AS BLOB), "
                                   "local_entity_id, created_at, retry_count, last_error "
                                   "FROM pending_operations ORDER BY created_at ASC, id ASC"));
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
        rows.append(row);
    }
    return rows;
}

void recordFailure(SqlSession &session, qint64 id, const QString &message)
{
    session.run(QStringLiteral("UPDATE pending_operations SET last_error = ? WHERE id = ?"), {message, id});
}

void remove(SqlSession &session, qint64 id)
{
    session.run(QStringLiteral("DELETE FROM pending_operations WHERE id = ?"), {id});
}

} // namespace kelza::pending_operations_table
