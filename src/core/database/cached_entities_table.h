#pragma once

#include "core/database/database_rows.h"
#include "core/database/database_values.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelza {

class SqlSession;

// Statements of the cached_entities table; they run on the database worker.
namespace cached_entities_table {

// Inserts the row, or updates the present columns of the row with the same key.
void insertOrUpdate(SqlSession &session, const CachedEntityValues &values);
// The same for the value set of CachedEntityValues::insert, the id given as UTF-8 text.
void insertOrUpdateRecord(SqlSession &session, const QString &entityType, const QByteArray &utf8Id,
                          const QByteArray &json, const QDateTime &updatedAt);
// Sets deleted_locally on the row of that key; creates no row.
void markDeletedLocally(SqlSession &session, const QString &entityType, const QString &entityId);
void remove(SqlSession &session, const QString &entityType, const QString &entityId);
std::optional<CachedEntity> findOne(SqlSession &session, const QString &entityType, const QString &entityId);
// The rows of the type not marked deleted, most recently updated first.
QList<CachedEntity> allOfType(SqlSession &session, const QString &entityType);

} // namespace cached_entities_table
} // namespace kelza
