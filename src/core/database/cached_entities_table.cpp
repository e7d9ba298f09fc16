#include "core/database/cached_entities_table.h"

#include "core/database/sql_session.h"

#include <QHash>
#include <QSqlQuery>

namespace kelza::cached_entities_table {

namespace {

const QString selectColumns =
    QStringLiteral("SELECT entity_type, entity_id, CAST(data AS BLOB), updated_at, dirty, deleted_locally "
                   "FROM cached_entities ");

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

QList<SqlColumn> columnsOf(const CachedEntityValues &values)
{
    QList<SqlColumn> columns;
    if (values.entityType) {
        columns.append({QStringLiteral("entity_type"), *values.entityType});
    }
    if (values.entityId) {
        columns.append({QStringLiteral("entity_id"), *values.entityId});
    }
    if (values.data) {
        columns.append({QStringLiteral("data"), *values.data, true});
    }
    if (values.updatedAt) {
        columns.append({QStringLiteral("updated_at"), storedSeconds(*values.updatedAt)});
    }
    if (values.dirty) {
        columns.append({QStringLiteral("dirty"), storedBool(*values.dirty)});
    }
    if (values.deletedLocally) {
        columns.append({QStringLiteral("deleted_locally"), storedBool(*values.deletedLocally)});
    }
    return columns;
}

// Which columns are present, one bit each.
int shapeOf(const CachedEntityValues &values)
{
    return int(values.entityType.has_value()) | int(values.entityId.has_value()) << 1 |
        int(values.data.has_value()) << 2 | int(values.updatedAt.has_value()) << 3 |
        int(values.dirty.has_value()) << 4 | int(values.deletedLocally.has_value()) << 5;
}

} // namespace

void insertOrUpdate(SqlSession &session, const CachedEntityValues &values)
{
    values.checkInsertable();
    const QList<SqlColumn> columns = columnsOf(values);
    // A page of the sync pull writes hundreds of rows of one shape: build its SQL once.
    thread_local QHash<int, QString> statements;
    const int shape = shapeOf(values);
    auto statement = statements.find(shape);
    if (statement == statements.end()) {
        statement = statements.insert(shape,
                                      insertStatement(QStringLiteral("cached_entities"), columns,
                                                      {QStringLiteral("entity_type"), QStringLiteral("entity_id")}));
    }
    session.run(*statement, boundValues(columns));
}

void markDeletedLocally(SqlSession &session, const QString &entityType, const QString &entityId)
{
    session.run(QStringLiteral("UPDATE cached_entities SET deleted_locally = 1 "
                               "WHERE entity_type = ? AND entity_id = ?"),
                {entityType, entityId});
}

void remove(SqlSession &session, const QString &entityType, const QString &entityId)
{
    session.run(QStringLiteral("DELETE FROM cached_entities WHERE entity_type = ? AND entity_id = ?"),
                {entityType, entityId});
}

std::optional<CachedEntity> findOne(SqlSession &session, const QString &entityType, const QString &entityId)
{
    QSqlQuery &query =
        session.run(selectColumns + QStringLiteral("WHERE entity_type = ? AND entity_id = ?"), {entityType, entityId});
    if (!query.next()) {
        return std::nullopt;
    }
    CachedEntity row = readRow(query);
    query.finish();
    return row;
}

QList<CachedEntity> allOfType(SqlSession &session, const QString &entityType)
{
    QSqlQuery &query = session.run(selectColumns +
                                       QStringLiteral("WHERE entity_type = ? AND deleted_locally = 0 "
                                                      "ORDER BY updated_at DESC"),
                                   {entityType});
    QList<CachedEntity> rows;
    while (query.next()) {
        rows.append(readRow(query));
    }
    return rows;
}

} // namespace kelza::cached_entities_table
