/*
 * Turns queued writes into outbox rows and back, with constant SQL texts that a SqlSession keeps
 * prepared. Inserting uses the session's native statement, which binds values in place; the other
 * calls go through run() and a Qt query. Absent values travel as NULL: the INSERT replaces some
 * with defaults, and reading gives an empty optional for the nullable columns. No call here opens
 * a transaction, so a caller that must store a queued row together with its cache change wraps
 * both in one.
 */
#include "core/database/pending_operations_table.h"

#include "core/database/sql_session.h"
#include "core/database/sqlite_statement.h"

#include <QSqlQuery>

namespace kelza::pending_operations_table {

namespace {

template<typename T>
std::optional<T> optionalValue(const QVariant &value)
{
    // Without the null test, value<T>() would turn NULL into an empty value, the same as a stored
    // empty text.
    return value.isNull() ? std::nullopt : std::optional<T>(value.value<T>());
}

// Every column is bound; an absent column is bound as null and takes its default. Run
// once per queued operation of a batch: bound in place.
const SqlStatement insertStatement(
    QStringLiteral("INSERT INTO pending_operations (id, entity_type, operation, method, endpoint, payload, "
                   "local_entity_id, created_at, retry_count, last_error, idempotency_key) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, coalesce(?, CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
                   "coalesce(?, 0), ?, coalesce(?, lower(hex(randomblob(16)))))"));
// insert() binds the payload as text; the cast makes the driver hand back its UTF-8 bytes rather
// than a QString. created_at holds whole seconds, so two writes queued within one second tie and
// the id decides their order.
const SqlStatement allStatement(
    QStringLiteral("SELECT id, entity_type, operation, method, endpoint, CAST(payload AS BLOB), local_entity_id, "
                   "created_at, retry_count, last_error, idempotency_key "
                   "FROM pending_operations ORDER BY created_at ASC, id ASC"));
const SqlStatement recordFailureStatement(QStringLiteral("UPDATE pending_operations SET last_error = ? WHERE id = ?"));
const SqlStatement removeOperationStatement(QStringLiteral("DELETE FROM pending_operations WHERE id = ?"));
// randomblob() is evaluated for each row.
const SqlStatement giveKeysStatement(QStringLiteral("UPDATE pending_operations "
                                                    "SET idempotency_key = lower(hex(randomblob(16))) "
                                                    "WHERE idempotency_key IS NULL OR idempotency_key = ''"));

} // namespace

qint64 insert(SqlSession &session, const PendingOperationValues &values)
{
    // Must come before the required columns are dereferenced below: reading an empty optional is
    // undefined.
    values.checkInsertable();
    SqliteStatement &insert = session.native(insertStatement);
    insert.bindOptional(1, values.id);
    insert.bindText(2, *values.entityType);
    insert.bindText(3, *values.operation);
    insert.bindText(4, *values.method);
    insert.bindText(5, *values.endpoint);
    // The payload is bound without a copy; `values` keeps its bytes alive until run() below.
    insert.bindOptional(6, values.payload);
    insert.bindOptional(7, values.localEntityId);
    insert.bindOptional(8, values.createdAt ? std::optional<qint64>(storedSeconds(*values.createdAt)) : std::nullopt);
    insert.bindOptional(9, values.retryCount);
    insert.bindOptional(10, values.lastError);
    insert.bindOptional(11, values.idempotencyKey);
    insert.run();
    // Read straight after the run, since another insert on this connection would replace it.
    return insert.lastInsertRowId();
}

QList<PendingOperation> all(SqlSession &session)
{
    // The rows belong to the session's query, so they are copied into the list before the session
    // releases it.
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
    // The values follow the order of the placeholders in the SQL, not that of the arguments. An id
    // that is no longer queued changes no row and is no error.
    session.run(recordFailureStatement, {message, id});
}

void remove(SqlSession &session, qint64 id)
{
    session.run(removeOperationStatement, {id});
}

void giveKeysToKeylessRows(SqlSession &session)
{
    // Running this again changes nothing: a row that received a key no longer matches the WHERE
    // clause.
    session.run(giveKeysStatement);
}

} // namespace kelza::pending_operations_table
