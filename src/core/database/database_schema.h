#pragma once

class QSqlDatabase;

namespace kelza::database_schema {

// The schema version this client writes (kept in SQLite's user_version).
inline constexpr int currentVersion = 2;

// Settings of a freshly opened connection: write-ahead log with full synchronisation,
// so that a write reported done survives a crash of the process (and of the system).
void configure(QSqlDatabase &database);

// Brings an open database to the current schema in one transaction. A new file gets
// the three tables. A version-1 file gets a new, empty cached_entities table and loses
// its "last_sync_" watermarks, so that the next pulls fetch every record again; the
// outbox keeps its rows.
void migrate(QSqlDatabase &database);

} // namespace kelza::database_schema
