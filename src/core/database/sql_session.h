#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <unordered_map>

namespace kelza {

// The statements of one job on the database worker. Each distinct SQL text is prepared
// once per session, so a batch of writes of one shape reuses one prepared statement.
// Values are always bound, never written into the SQL text. Errors throw DatabaseError.
class SqlSession
{
public:
    explicit SqlSession(QSqlDatabase &database)
        : m_database(database)
    { }

    // Runs the statement with its positional parameters; the query holds its result rows.
    QSqlQuery &run(const QString &sql, const QVariantList &parameters = {});

    // Runs work() inside one transaction: committed when it returns, rolled back when it
    // throws.
    template<typename Work>
    void transaction(Work &&work)
    {
        begin();
        try {
            work();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

    QSqlDatabase &database() { return m_database; }

private:
    void begin();
    void commit();
    void rollback();

    QSqlDatabase &m_database;
    std::unordered_map<QString, QSqlQuery> m_prepared;
};

// One column of an insert: its name, its bound value, and whether the value is UTF-8
// JSON bytes to be stored as TEXT.
struct SqlColumn
{
    QString name;
    QVariant value;
    bool jsonText = false;
};

// "INSERT INTO table (columns) VALUES (?, ...)"; with conflict keys, followed by an update
// of the non-key columns given ("DO NOTHING" when there are none). Names come from the
// table layer, never from outside input.
QString insertStatement(const QString &table, const QList<SqlColumn> &columns, const QStringList &conflictKeys = {});
QVariantList boundValues(const QList<SqlColumn> &columns);

// Storage forms of the table layer: a date-time is an INTEGER of whole seconds since the
// epoch, read back as a local time; a boolean is INTEGER 0 or 1.
inline qint64 storedSeconds(const QDateTime &dateTime)
{
    return dateTime.toSecsSinceEpoch();
}
inline QDateTime fromStoredSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}
inline int storedBool(bool value)
{
    return value ? 1 : 0;
}

} // namespace kelza
