#include "core/database/cached_entities_table.h"

#include "core/database/sql_session.h"
#include "core/database/sqlite_statement.h"

#include <QSqlQuery>

namespace kelza::cached_entities_table {

namespace {

const QString selectColumns =
    QStringLiteral("SELECT entity_type, entity_id, CAST(data AS BLOB), updated_at, dirty, deleted_locally "
                   "FROM cached_entities ");

// The value set of every cache write: data and time, the flags keep their stored values
// (their defaults on a new row). Run once per row of a page: bound in place.
const SqlStatement
    upsertStatement(QStringLiteral("INSERT INTO cached_entities (entity_type, entity_id, data, updated_at) "
                                   "VALUES (?, ?, ?, ?) "
                                   "ON CONFLICT (entity_type, entity_id) DO UPDATE SET data = excluded.data, "
                                   "updated_at = excluded.updated_at"));

// With a flag or both: a flag bound as null takes its default on insert and keeps its
// stored value on update. The JSON bytes are stored as TEXT.
const SqlStatement upsertWithFlagsStatement(
    QStringLiteral("INSERT INTO cached_entities (entity_type, entity_id, data, updated_at, dirty, deleted_locally) "
                   "VALUES (?, ?, CAST(? AS TEXT), ?, coalesce(?, 0), coalesce(?, 0)) "
                   "ON CONFLICT (entity_type, entity_id) DO UPDATE SET data = excluded.data, "
                   "updated_at = excluded.updated_at, dirty = coalesce(?, dirty), "
                   "deleted_locally = coalesce(?, deleted_locally)"));
const SqlStatement markDeletedStatement(QStringLiteral("UPDATE cached_entities SET deleted_locally = 1 "
                                                       "WHERE entity_type = ? AND entity_id = ?"));
const SqlStatement
    removeEntityStatement(QStringLiteral("DELETE FROM cached_entities WHERE entity_type = ? AND entity_id = ?"));
const SqlStatement findOneStatement(selectColumns + QStringLiteral("WHERE entity_type = ? AND entity_id = ?"));
const SqlStatement allOfTypeStatement(selectColumns +
                                      QStringLiteral("WHERE entity_type = ? AND deleted_locally = 0 "
                                                     "ORDER BY updated_at DESC"));

CachedEntity readRow(const QSqlQuery &query)
{
    CachedEntity row;
    row.entityType = query.value(0).toString();
    row.entityId = query.value(1).toString();
    row.data = query.value(2).toByteArray();
    row.updatedAt = fromStoredSeconds(query.value(3).toLongLong());
    row.dirty = query.value(4).toInt() != 0;
    row.deletedLocally = query.value(5).toInt() != 0;
    return row;
}

QVariant storedFlag(const std::optional<bool> &flag)
{
    return flag ? QVariant(storedBool(*flag)) : QVariant();
}

} // namespace

void insertOrUpdate(SqlSession &session, const CachedEntityValues &values)
{
    values.checkInsertable();
    if (!values.dirty && !values.deletedLocally) {
        SqliteStatement &upsert = session.native(upsertStatement);
        upsert.bindText(1, *values.entityType);
        upsert.bindText(2, *values.entityId);
        upsert.bindUtf8(3, *values.data);
        upsert.bindInt64(4, storedSeconds(*values.updatedAt));
        upsert.run();
        return;
    }
    const QVariant dirty = storedFlag(values.dirty);
    const QVariant deletedLocally = storedFlag(values.deletedLocally);
    session.run(upsertWithFlagsStatement,
                {*values.entityType, *values.entityId, *values.data, storedSeconds(*values.updatedAt), dirty,
                 deletedLocally, dirty, deletedLocally});
}

void insertOrUpdateRecord(SqlSession &session, const QString &entityType, const QByteArray &utf8Id,
                          const QByteArray &json, const QDateTime &updatedAt)
{
    SqliteStatement &upsert = session.native(upsertStatement);
    upsert.bindText(1, entityType);
    upsert.bindUtf8(2, utf8Id);
    upsert.bindUtf8(3, json);
    upsert.bindInt64(4, storedSeconds(updatedAt));
    upsert.run();
}

void markDeletedLocally(SqlSession &session, const QString &entityType, const QString &entityId)
{
    session.run(markDeletedStatement, {entityType, entityId});
}

void remove(SqlSession &session, const QString &entityType, const QString &entityId)
{
    session.run(removeEntityStatement, {entityType, entityId});
}

std::optional<CachedEntity> findOne(SqlSession &session, const QString &entityType, const QString &entityId)
{
    QSqlQuery &query = session.run(findOneStatement, {entityType, entityId});
    if (!query.next()) {
        return std::nullopt;
    }
    CachedEntity row = readRow(query);
    query.finish();
    return row;
}

QList<CachedEntity> allOfType(SqlSession &session, const QString &entityType)
{
    QSqlQuery &query = session.run(allOfTypeStatement, {entityType});
    QList<CachedEntity> rows;
    while (query.next()) {
        rows.append(readRow(query));
    }
    return rows;
}

} // namespace kelza::cached_entities_table
