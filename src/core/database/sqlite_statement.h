#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <type_traits>
#include <vector>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace kelza {

// A statement prepared on the SQLite connection under a QSqlDatabase, for the writes that
// run once per row (a page of records, a batch of queued operations): values are bound in
// place, text as UTF-8, with no variant and no UTF-16 copy on the way. Values stay bound
// from one run to the next. Only for the thread that owns the connection; destroyed
// before the connection closes. Errors throw DatabaseError.
class SqliteStatement
{
public:
    // The SQLite connection of an open QSQLITE database; throws DatabaseError for any
    // other driver.
    static sqlite3 *connectionOf(const QSqlDatabase &database);

    SqliteStatement(sqlite3 *connection, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Positions count from 1. A null QByteArray or QString is bound as NULL.
    // The bytes must stay as they are until the statement has run.
    void bindUtf8(int position, const QByteArray &utf8);
    // The text is kept as UTF-8 by the statement; the same text bound again is not
    // converted again.
    void bindText(int position, const QString &text);
    void bindInt64(int position, qint64 value);
    void bindNull(int position);

    template<typename T>
    void bindOptional(int position, const std::optional<T> &value)
    {
        if (!value)
            bindNull(position);
        else if constexpr (std::is_same_v<T, QString>)
            bindText(position, *value);
        else if constexpr (std::is_same_v<T, QByteArray>)
            bindUtf8(position, *value);
        else
            bindInt64(position, qint64(*value));
    }

    // A nullable column that may be absent: NULL either way.
    template<typename T>
    void bindOptional(int position, const std::optional<std::optional<T>> &value)
    {
        if (value)
            bindOptional(position, *value);
        else
            bindNull(position);
    }

    // Runs the statement to its end and makes it ready for the next run.
    void run();
    // The rowid of the last row the connection inserted.
    qint64 lastInsertRowId() const;

private:
    // The text last bound at a position by bindText(), and its UTF-8 form.
    struct Text
    {
        bool bound = false;
        QString source;
        QByteArray utf8;
    };

    [[noreturn]] void fail(int code, const QString &what) const;
    Text &textAt(int position);

    sqlite3 *m_connection;
    sqlite3_stmt *m_statement = nullptr;
    std::vector<Text> m_texts; // by position - 1
};

} // namespace kelza
