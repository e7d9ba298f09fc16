#pragma once

#include "core/database/database_rows.h"
#include "core/database/database_values.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelza {

class SqlSession;

// Statements of the cached_entities table; they run on the database worker.
namespace cached_entities_table {

// Inserts the row, or updates the present columns of the row with the same key.
void insertOrUpdate(SqlSession &session, const CachedEntityValues &values);
// Sets deleted_locally on the row of that key; creates no row.
void markDeletedLocally(SqlSession &session, const QString &entityType, const QString &entityId);
void remove(SqlSession &session, const QString &entityType, const QString &entityId);
std::optional<CachedEntity> findOne(SqlSession &session, const QString &entityType, const QString &entityId);
// The rows of the type not marked deleted, most recently updated first.
QList<CachedEntity> allOfType(SqlSession &session, const QString &entityType);

} // namespace cached_entities_table
} // namespace kelza
