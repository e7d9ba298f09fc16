#pragma once

#include "core/database/database_values.h"

#include <QString>

#include <optional>

namespace kelza {

class SqlSession;

// Statements of the sync_meta table; they run on the database worker.
namespace sync_meta_table {

// The key of the watermark of an entity type: "last_sync_" followed by the type.
QString lastSyncKey(const QString &entityType);
// Inserts the key with its value, or updates the value of that key.
void insertOrUpdate(SqlSession &session, const SyncMetaValues &values);
std::optional<QString> value(SqlSession &session, const QString &key);
// Deletes every "last_sync_" watermark, so the next pulls fetch everything.
void removeWatermarks(SqlSession &session);

} // namespace sync_meta_table
} // namespace kelza
