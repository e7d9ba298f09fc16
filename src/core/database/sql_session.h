#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kelza {

class SqliteStatement;

// A statement of the table layer: a constant SQL text with a number of its own, so that
// a session finds its prepared form without hashing the text. Declare each one once, as
// a constant of the file that runs it.
class SqlStatement
{
public:
    explicit SqlStatement(QString sql);

    const QString &sql() const { return m_sql; }
    std::size_t number() const { return m_number; }

private:
    QString m_sql;
    std::size_t m_number;
};

// How the commits that follow reach the disk. The cache can always be pulled again, so a
// power loss may take its last transactions back (synchronous NORMAL: the write-ahead log
// is synced at checkpoints only; a killed process still loses nothing). A transaction
// that touches the outbox is synced before it is reported done (synchronous FULL), and
// with it everything committed before.
enum class Durability {
    Cache,
    Outbox,
};

// The statements run on one connection of the database worker, kept for the life of the
// connection: each statement is prepared once. Values are always bound, never written
// into the SQL text. Errors throw DatabaseError.
class SqlSession
{
public:
    explicit SqlSession(QSqlDatabase &database);
    ~SqlSession();

    SqlSession(const SqlSession &) = delete;
    SqlSession &operator=(const SqlSession &) = delete;

    // Runs the statement with its positional parameters; the query holds its result rows
    // until the job ends (release()).
    QSqlQuery &run(const SqlStatement &statement, std::initializer_list<QVariant> parameters = {});
    QSqlQuery &run(const SqlStatement &statement, const QVariantList &parameters);
    // The same for a SQL text made at run time; the last few texts stay prepared.
    QSqlQuery &run(const QString &sql, const QVariantList &parameters = {});
    // The statement prepared on the SQLite connection itself, for the writes that run once
    // per row: its values are bound in place (see SqliteStatement).
    SqliteStatement &native(const SqlStatement &statement);

    // Sets the durability of the commits that follow (of a transaction, or of a single
    // statement run outside one); a change takes effect between transactions only.
    void setDurability(Durability durability);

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

    // Resets the statements that ran since the last call, so that none keeps a read open
    // between jobs; their bound values are let go.
    void release();

    QSqlDatabase &database() { return m_database; }

private:
    // A prepared statement and the values last bound to it: the driver keeps them from
    // one run to the next, so only the values that differ are bound again.
    struct Prepared
    {
        std::unique_ptr<QSqlQuery> query;
        QVariantList bound;
        bool allBound = false; // every position of `bound` reached the driver
    };

    Prepared &prepared(const SqlStatement &statement);
    Prepared &prepared(const QString &sql, Prepared &slot);
    template<typename Values>
    QSqlQuery &bindAndExecute(Prepared &statement, const Values &values);
    void begin();
    void commit();
    void rollback();

    QSqlDatabase &m_database;
    std::vector<Prepared> m_statements; // by SqlStatement::number()
    std::vector<std::unique_ptr<SqliteStatement>> m_native; // by SqlStatement::number()
    std::unordered_map<QString, Prepared> m_texts;
    std::vector<QSqlQuery *> m_active; // ran since the last release()
    std::optional<Durability> m_durability;
};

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
