#pragma once

class QSqlDatabase;

namespace kelza::database_schema {

// The schema version this client writes (kept in SQLite's user_version).
inline constexpr int currentVersion = 3;

// Settings of a freshly opened connection: write-ahead log with full synchronisation
// until a session chooses the durability of its commits (see Durability).
void configure(QSqlDatabase &database);

// Brings an open database to the current schema in one transaction. A new file gets
// the three tables. A version-1 file gets a new, empty cached_entities table and loses
// its "last_sync_" watermarks, so that the next pulls fetch every record again; the
// outbox keeps its rows. A file of version 1 or 2 gets the outbox's idempotency keys,
// one new random key for each row already queued.
void migrate(QSqlDatabase &database);

} // namespace kelza::database_schema
