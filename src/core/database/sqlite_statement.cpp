/*
 * Wraps one prepared SQLite statement whose values are bound, run and then partly rebound for the
 * next row. Text is bound without a copy by SQLite, so the buffers must outlive the run:
 * bindText() keeps its own in m_texts, while bindUtf8() relies on the caller's. The other bind
 * methods clear the slot's `bound` flag, which keeps bindText() from skipping a needed bind.
 */
#include "core/database/sqlite_statement.h"

#include "platform/storage/database_error.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

namespace kelza {

sqlite3 *SqliteStatement::connectionOf(const QSqlDatabase &database)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral("La base de données locale n'est pas une base SQLite ouverte."));
    // The variant holds the pointer itself, so constData() is the address of that pointer.
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        throw DatabaseError(QStringLiteral("La base de données locale n'est pas une base SQLite ouverte."));
    return connection;
}

SqliteStatement::SqliteStatement(sqlite3 *connection, const QString &sql)
    : m_connection(connection)
{
    const QByteArray text = sql.toUtf8();
    const int code = sqlite3_prepare_v3(m_connection, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                        &m_statement, nullptr);
    // The destructor does not run when a constructor throws, but SQLite leaves no statement to
    // free after a failed prepare.
    if (code != SQLITE_OK)
        fail(code, QStringLiteral("Unable to prepare statement"));
    m_texts.resize(std::size_t(sqlite3_bind_parameter_count(m_statement)));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bindUtf8(int position, const QByteArray &utf8)
{
    textAt(position).bound = false;
    if (utf8.isNull())
        sqlite3_bind_null(m_statement, position);
    else
        sqlite3_bind_text(m_statement, position, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

void SqliteStatement::bindText(int position, const QString &text)
{
    Text &last = textAt(position);
    // A null QString equals an empty one, hence the second test: one is bound as NULL, the other
    // as ''.
    if (last.bound && last.source == text && last.source.isNull() == text.isNull())
        return;
    last.source = text;
    last.utf8 = text.toUtf8();
    last.bound = true;
    if (text.isNull())
        sqlite3_bind_null(m_statement, position);
    else
        sqlite3_bind_text(m_statement, position, last.utf8.constData(), int(last.utf8.size()), SQLITE_STATIC);
}

void SqliteStatement::bindInt64(int position, qint64 value)
{
    textAt(position).bound = false;
    sqlite3_bind_int64(m_statement, position, value);
}

void SqliteStatement::bindNull(int position)
{
    // Without this, binding "x", then NULL, then "x" again would skip the last bind and store
    // NULL.
    textAt(position).bound = false;
    sqlite3_bind_null(m_statement, position);
}

void SqliteStatement::run()
{
    const int code = sqlite3_step(m_statement);
    // Reset before the error check, so the statement can run again after a failure; a reset keeps
    // the bound values.
    sqlite3_reset(m_statement);
    if (code != SQLITE_DONE && code != SQLITE_ROW)
        fail(code, QStringLiteral("Unable to fetch row"));
}

qint64 SqliteStatement::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_connection);
}

void SqliteStatement::fail(int code, const QString &what) const
{
    throw DatabaseError(QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_connection)), QSqlError::StatementError,
                                  QString::number(code)));
}

SqliteStatement::Text &SqliteStatement::textAt(int position)
{
    // Position 0 wraps to a huge index, so at() throws std::out_of_range before SQLite is called.
    return m_texts.at(std::size_t(position - 1));
}

} // namespace kelza
