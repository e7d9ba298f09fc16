#include "core/database/cached_entities_table.h"

#include "core/database/sql_session.h"

#include <QSqlQuery>
#include <QStringList>

namespace kelza::cached_entities_table {

namespace {

const QString selectColumns =
    QStringLiteral("SELECT entity_type, entity_id, CAST(data AS BLOB), updated_at, dirty, deleted_locally "
                   "FROM cached_entities ");

// The value set of every cache write: data and time, the flags keep their stored values
// (their defaults on a new row).
const SqlStatement
    upsertStatement(QStringLiteral("INSERT INTO cached_entities (entity_type, entity_id, data, updated_at) "
                                   "VALUES (?, ?, CAST(? AS TEXT), ?) "
                                   "ON CONFLICT (entity_type, entity_id) DO UPDATE SET data = excluded.data, "
                                   "updated_at = excluded.updated_at"));
// Several rows of that value set in one statement: the work per statement of the driver
// is shared by the rows of a page. Rows with the same key are applied in order, as one
// statement each would be.
QString upsertRowsSql(int rows)
{
    QStringList values;
    for (int i = 0; i < rows; ++i) {
        values << QStringLiteral("(?, ?, CAST(? AS TEXT), ?)");
    }
    return QStringLiteral("INSERT INTO cached_entities (entity_type, entity_id, data, updated_at) VALUES ") +
        values.join(QStringLiteral(", ")) +
        QStringLiteral(" ON CONFLICT (entity_type, entity_id) DO UPDATE SET data = excluded.data, "
                       "updated_at = excluded.updated_at");
}

struct RowsStatement
{
    int rows;
    SqlStatement statement;
};
const RowsStatement upsertRowsStatements[] = {{32, SqlStatement(upsertRowsSql(32))},
                                              {8, SqlStatement(upsertRowsSql(8))}};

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
    removeStatement(QStringLiteral("DELETE FROM cached_entities WHERE entity_type = ? AND entity_id = ?"));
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
        session.run(upsertStatement,
                    {*values.entityType, *values.entityId, *values.data, storedSeconds(*values.updatedAt)});
        return;
    }
    const QVariant dirty = storedFlag(values.dirty);
    const QVariant deletedLocally = storedFlag(values.deletedLocally);
    session.run(upsertWithFlagsStatement,
                {*values.entityType, *values.entityId, *values.data, storedSeconds(*values.updatedAt), dirty,
                 deletedLocally, dirty, deletedLocally});
}

void insertOrUpdateAll(SqlSession &session, const QList<const CachedEntityValues *> &rows)
{
    qsizetype next = 0;
    while (next < rows.size()) {
        const CachedEntityValues &first = *rows.at(next);
        first.checkInsertable();
        // The usual value sets that follow, several to a statement.
        qsizetype plain = 0;
        while (next + plain < rows.size() && !rows.at(next + plain)->dirty && !rows.at(next + plain)->deletedLocally) {
            ++plain;
        }
        const RowsStatement *group = nullptr;
        for (const RowsStatement &candidate : upsertRowsStatements) {
            if (plain >= candidate.rows) {
                group = &candidate;
                break;
            }
        }
        if (!group) {
            insertOrUpdate(session, first);
            ++next;
            continue;
        }
        QVariantList parameters;
        parameters.reserve(group->rows * 4);
        for (qsizetype i = next; i < next + group->rows; ++i) {
            const CachedEntityValues &values = *rows.at(i);
            values.checkInsertable();
            parameters << *values.entityType << *values.entityId << *values.data << storedSeconds(*values.updatedAt);
        }
        session.run(group->statement, parameters);
        next += group->rows;
    }
}

void markDeletedLocally(SqlSession &session, const QString &entityType, const QString &entityId)
{
    session.run(markDeletedStatement, {entityType, entityId});
}

void remove(SqlSession &session, const QString &entityType, const QString &entityId)
{
    session.run(removeStatement, {entityType, entityId});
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
