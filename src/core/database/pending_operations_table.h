#pragma once

#include "core/database/database_rows.h"
#include "core/database/database_values.h"

#include <QList>
#include <QString>

namespace kelza {

class SqlSession;

// Statements of the pending_operations table (the outbox); they run on the database worker.
namespace pending_operations_table {

// Inserts the row and gives its id (queue number). A row without an idempotency key gets
// a new random one: 32 lowercase hexadecimal digits (128 random bits).
qint64 insert(SqlSession &session, const PendingOperationValues &values);
// Every queued operation, in queue order: created_at, then id.
QList<PendingOperation> all(SqlSession &session);
void recordFailure(SqlSession &session, qint64 id, const QString &message);
void remove(SqlSession &session, qint64 id);
// Gives a new key to every row that has none (rows queued before keys existed).
void giveKeysToKeylessRows(SqlSession &session);

} // namespace pending_operations_table
} // namespace kelza
