#include "core/database/sync_meta_table.h"

#include "core/database/sql_session.h"

#include <QSqlQuery>

namespace kelza::sync_meta_table {

namespace {

const SqlStatement insertOrUpdateStatement(QStringLiteral("INSERT INTO sync_meta (key, value) VALUES (?, ?) "
                                                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
const SqlStatement valueStatement(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"));
const SqlStatement
    removeWatermarksStatement(QStringLiteral("DELETE FROM sync_meta WHERE substr(key, 1, 10) = 'last_sync_'"));

} // namespace

QString lastSyncKey(const QString &entityType)
{
    return QStringLiteral("last_sync_") + entityType;
}

void insertOrUpdate(SqlSession &session, const SyncMetaValues &values)
{
    values.checkInsertable();
    session.run(insertOrUpdateStatement, {*values.key, *values.value});
}

std::optional<QString> value(SqlSession &session, const QString &key)
{
    QSqlQuery &query = session.run(valueStatement, {key});
    if (!query.next()) {
        return std::nullopt;
    }
    QString found = query.value(0).toString();
    query.finish();
    return found;
}

void removeWatermarks(SqlSession &session)
{
    session.run(removeWatermarksStatement);
}

} // namespace kelza::sync_meta_table
