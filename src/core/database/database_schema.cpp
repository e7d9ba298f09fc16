/*
 * Sets up connections and brings database files to the current schema. The migration reads the
 * version stored in the file, runs the steps that version needs and stamps the new number last.
 * The CREATE statements skip a table that exists, so an upgrade step has to drop or alter an old
 * table itself.
 */
#include "core/database/database_schema.h"

#include "core/database/pending_operations_table.h"
#include "core/database/sql_session.h"
#include "core/database/sync_meta_table.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace kelza::database_schema {

namespace {

const QString createCachedEntities =
    QStringLiteral("CREATE TABLE IF NOT EXISTS cached_entities ("
                   "entity_type TEXT NOT NULL, "
                   "entity_id TEXT NOT NULL, "
                   "data TEXT NOT NULL, "
                   "updated_at INTEGER NOT NULL, "
                   "dirty INTEGER NOT NULL DEFAULT 0 CHECK (dirty IN (0, 1)), "
                   "deleted_locally INTEGER NOT NULL DEFAULT 0 CHECK (deleted_locally IN (0, 1)), "
                   "PRIMARY KEY (entity_type, entity_id))");

// AUTOINCREMENT keeps the id of a deleted row from being given out again. The default key is 16
// random bytes written as 32 hexadecimal digits.
const QString createPendingOperations =
    QStringLiteral("CREATE TABLE IF NOT EXISTS pending_operations ("
                   "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                   "entity_type TEXT NOT NULL, "
                   "operation TEXT NOT NULL, "
                   "method TEXT NOT NULL, "
                   "endpoint TEXT NOT NULL, "
                   "payload TEXT NULL, "
                   "local_entity_id TEXT NULL, "
                   "created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
                   "retry_count INTEGER NOT NULL DEFAULT 0, "
                   "last_error TEXT NULL, "
                   "idempotency_key TEXT NOT NULL DEFAULT (lower(hex(randomblob(16)))))");

const QString createSyncMeta = QStringLiteral("CREATE TABLE IF NOT EXISTS sync_meta ("
                                              "key TEXT NOT NULL, "
                                              "value TEXT NOT NULL, "
                                              "PRIMARY KEY (key))");

int storedVersion(SqlSession &session)
{
    QSqlQuery &query = session.run(QStringLiteral("PRAGMA user_version"));
    const int version = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    return version;
}

void createAll(SqlSession &session)
{
    session.run(createCachedEntities);
    session.run(createPendingOperations);
    session.run(createSyncMeta);
}

void upgradeFromVersion1(SqlSession &session)
{
    // Without the drop, createAll() would keep the old table and its columns.
    session.run(QStringLiteral("DROP TABLE IF EXISTS cached_entities;"));
    createAll(session);
    sync_meta_table::removeWatermarks(session);
}

bool hasColumn(SqlSession &session, const QString &table, const QString &column)
{
    QSqlQuery &query =
        session.run(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?"), {table, column});
    const bool found = query.next() && query.value(0).toInt() > 0;
    query.finish();
    return found;
}

// Every queued write gets an idempotency key. SQLite adds a column only with a constant
// default: rows already queued take '' for a moment, then a random key of their own.
void upgradeFromVersion2(SqlSession &session)
{
    // createAll() may just have made the table with this column, and adding it twice is an error.
    if (!hasColumn(session, QStringLiteral("pending_operations"), QStringLiteral("idempotency_key"))) {
        session.run(
            QStringLiteral("ALTER TABLE pending_operations ADD COLUMN idempotency_key TEXT NOT NULL DEFAULT ''"));
    }
    // An altered table keeps '' as its column default, so there an insert has to bring its own
    // key.
    pending_operations_table::giveKeysToKeylessRows(session);
}

} // namespace

void configure(QSqlDatabase &database)
{
    SqlSession session(database);
    // WAL mode stays with the file, while the other two settings belong to the connection and are
    // needed at each opening. SQLite refuses the change to WAL inside a transaction.
    session.run(QStringLiteral("PRAGMA journal_mode = WAL")).finish();
    session.run(QStringLiteral("PRAGMA synchronous = FULL"));
    session.run(QStringLiteral("PRAGMA temp_store = MEMORY"));
    session.release();
}

void migrate(QSqlDatabase &database)
{
    SqlSession session(database);
    session.transaction([&] {
        const int version = storedVersion(session);
        // A file with a higher version, say 4, is left alone and keeps its number.
        if (version >= currentVersion) {
            return;
        }
        if (version == 0) {
            createAll(session);
        }
        if (version == 1) {
            upgradeFromVersion1(session);
        }
        // Version 1 takes both steps, as createAll() leaves an existing outbox without the key
        // column. Version 0 needs neither: its outbox is created with that column.
        if (version == 1 || version == 2) {
            upgradeFromVersion2(session);
        }
        session.run(QStringLiteral("PRAGMA user_version = %1").arg(currentVersion));
    });
}

} // namespace kelza::database_schema
