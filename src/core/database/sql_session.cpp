#include "core/database/sql_session.h"

#include "platform/storage/database_error.h"

#include <QSqlError>

namespace kelza {

QSqlQuery &SqlSession::run(const QString &sql, const QVariantList &parameters)
{
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end()) {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            throw DatabaseError(query.lastError());
        }
        found = m_prepared.emplace(sql, std::move(query)).first;
    }
    QSqlQuery &query = found->second;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        query.bindValue(int(i), parameters.at(i));
    }
    if (!query.exec()) {
        throw DatabaseError(query.lastError());
    }
    return query;
}

QString insertStatement(const QString &table, const QList<SqlColumn> &columns, const QStringList &conflictKeys)
{
    QStringList names;
    QStringList placeholders;
    QStringList updates;
    for (const SqlColumn &column : columns) {
        names << column.name;
        placeholders << (column.jsonText ? QStringLiteral("CAST(? AS TEXT)") : QStringLiteral("?"));
        if (!conflictKeys.contains(column.name)) {
            updates << column.name + QStringLiteral(" = excluded.") + column.name;
        }
    }
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
        QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", ")) + QStringLiteral(")");
    if (!conflictKeys.isEmpty()) {
        sql += QStringLiteral(" ON CONFLICT (") + conflictKeys.join(QStringLiteral(", ")) +
            (updates.isEmpty() ? QStringLiteral(") DO NOTHING")
                               : QStringLiteral(") DO UPDATE SET ") + updates.join(QStringLiteral(", ")));
    }
    return sql;
}

QVariantList boundValues(const QList<SqlColumn> &columns)
{
    QVariantList values;
    values.reserve(columns.size());
    for (const SqlColumn &column : columns) {
        values << column.value;
    }
    return values;
}

void SqlSession::begin()
{
    if (!m_database.transaction()) {
        throw DatabaseError(m_database.lastError());
    }
}

void SqlSession::commit()
{
    for (auto &[sql, query] : m_prepared) {
        query.finish();
    }
    if (!m_database.commit()) {
        const QSqlError error = m_database.lastError();
        m_database.rollback();
        throw DatabaseError(error);
    }
}

void SqlSession::rollback()
{
    for (auto &[sql, query] : m_prepared) {
        query.finish();
    }
    m_database.rollback();
}

} // namespace kelza
