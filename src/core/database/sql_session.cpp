/*
 * Prepares a statement at its first use, keeps it, and later binds only the values that changed.
 * Constant statements are found by their number in a vector, run-time texts by hash in a small
 * map, and both paths meet in bindAndExecute(). Queries that ran are listed in m_active until
 * release() resets them, which commit() and rollback() do before ending the transaction. A
 * returned query is the session's own, so running the same statement again replaces its rows.
 */
#include "core/database/sql_session.h"

#include "core/database/sqlite_statement.h"
#include "platform/storage/database_error.h"

#include <QSqlError>

#include <algorithm>
#include <atomic>

namespace kelza {

namespace {

// SQL texts made at run time kept prepared by a session; beyond it they are forgotten.
constexpr std::size_t keptTexts = 16;

std::size_t nextStatementNumber()
{
    // A local static is ready even when constants of other source files are initialized first.
    // Numbers start at 0 and are shared by the whole process, so they can index each session's
    // vectors.
    static std::atomic<std::size_t> counter{0};
    return counter++;
}

} // namespace

SqlStatement::SqlStatement(QString sql)
    : m_sql(std::move(sql))
    , m_number(nextStatementNumber())
{ }

SqlSession::SqlSession(QSqlDatabase &database)
    : m_database(database)
{ }

// Defined here because destroying the native statements needs the complete SqliteStatement type,
// which the header only declares.
SqlSession::~SqlSession() = default;

SqliteStatement &SqlSession::native(const SqlStatement &statement)
{
    // Number 5 on an empty vector grows it to 6 slots. Growing moves the pointers, not the
    // statements, so references given out earlier stay valid.
    if (statement.number() >= m_native.size()) {
        m_native.resize(statement.number() + 1);
    }
    std::unique_ptr<SqliteStatement> &slot = m_native[statement.number()];
    if (!slot) {
        slot = std::make_unique<SqliteStatement>(SqliteStatement::connectionOf(m_database), statement.sql());
    }
    return *slot;
}

QSqlQuery &SqlSession::run(const SqlStatement &statement, std::initializer_list<QVariant> parameters)
{
    return bindAndExecute(prepared(statement), parameters);
}

QSqlQuery &SqlSession::run(const SqlStatement &statement, const QVariantList &parameters)
{
    return bindAndExecute(prepared(statement), parameters);
}

QSqlQuery &SqlSession::run(const QString &sql, const QVariantList &parameters)
{
    auto found = m_texts.find(sql);
    if (found == m_texts.end()) {
        // With 16 texts kept, a 17th empties the map and is then its only entry. release() goes
        // first because m_active points to queries that clear() destroys.
        if (m_texts.size() >= keptTexts) {
            release();
            m_texts.clear();
        }
        found = m_texts.emplace(sql, Prepared()).first;
    }
    return bindAndExecute(prepared(sql, found->second), parameters);
}

SqlSession::Prepared &SqlSession::prepared(const SqlStatement &statement)
{
    if (statement.number() >= m_statements.size()) {
        m_statements.resize(statement.number() + 1);
    }
    return prepared(statement.sql(), m_statements[statement.number()]);
}

SqlSession::Prepared &SqlSession::prepared(const QString &sql, Prepared &slot)
{
    if (!slot.query) {
        auto query = std::make_unique<QSqlQuery>(m_database);
        query->setForwardOnly(true);
        // The slot is filled only after this succeeds, so a failed prepare is tried again at the
        // next run.
        if (!query->prepare(sql)) {
            throw DatabaseError(query->lastError());
        }
        slot.query = std::move(query);
        slot.bound.clear();
        slot.allBound = false;
    }
    return slot;
}

template<typename Values>
QSqlQuery &SqlSession::bindAndExecute(Prepared &statement, const Values &values)
{
    QSqlQuery &query = *statement.query;
    // Binding through the driver costs more than the comparison: a page of records binds
    // the same entity type, operation or null again and again.
    if (statement.bound.size() != qsizetype(values.size())) {
        statement.bound.resize(qsizetype(values.size()));
        statement.allBound = false;
    }
    int position = 0;
    for (const QVariant &value : values) {
        QVariant &bound = statement.bound[position];
        // Equality alone is too loose: an int 1 equals a double 1.0, and a null QString equals an
        // empty one, yet they are stored differently.
        if (!statement.allBound || bound.metaType() != value.metaType() || bound.isNull() != value.isNull() ||
            bound != value) {
            query.bindValue(position, value);
            bound = value;
        }
        ++position;
    }
    statement.allBound = true;
    // Listed before exec(), so that a query that fails is reset too, and only once however often
    // it runs.
    if (std::find(m_active.cbegin(), m_active.cend(), &query) == m_active.cend()) {
        m_active.push_back(&query);
    }
    if (!query.exec()) {
        statement.allBound = false; // bind everything again next time
        throw DatabaseError(query.lastError());
    }
    return query;
}

void SqlSession::setDurability(Durability durability)
{
    if (m_durability == durability) {
        return;
    }
    run(durability == Durability::Outbox ? QStringLiteral("PRAGMA synchronous = FULL")
                                         : QStringLiteral("PRAGMA synchronous = NORMAL"));
    m_durability = durability;
}

void SqlSession::release()
{
    for (QSqlQuery *query : m_active) {
        query->finish();
    }
    m_active.clear();
}

void SqlSession::begin()
{
    if (!m_database.transaction()) {
        throw DatabaseError(m_database.lastError());
    }
}

void SqlSession::commit()
{
    release();
    if (!m_database.commit()) {
        // Saved first, as the rollback may overwrite it. transaction() calls commit() outside its
        // try block, so a failed commit has to be rolled back here or the transaction could stay
        // open.
        const QSqlError error = m_database.lastError();
        m_database.rollback();
        throw DatabaseError(error);
    }
}

void SqlSession::rollback()
{
    release();
    m_database.rollback();
}

} // namespace kelza
