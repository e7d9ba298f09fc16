#include "core/database/sql_session.h"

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

SqlSession::~SqlSession() = default;

QSqlQuery &SqlSession::run(const SqlStatement &statement, std::initializer_list<QVariant> parameters)
{
    if (statement.number() >= m_statements.size()) {
        m_statements.resize(statement.number() + 1);
    }
    QSqlQuery &query = prepared(statement.sql(), m_statements[statement.number()]);
    int position = 0;
    for (const QVariant &value : parameters) {
        query.bindValue(position++, value);
    }
    return execute(query);
}

QSqlQuery &SqlSession::run(const QString &sql, const QVariantList &parameters)
{
    auto found = m_texts.find(sql);
    if (found == m_texts.end()) {
        if (m_texts.size() >= keptTexts) {
            release();
            m_texts.clear();
        }
        found = m_texts.emplace(sql, nullptr).first;
    }
    QSqlQuery &query = prepared(sql, found->second);
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        query.bindValue(int(i), parameters.at(i));
    }
    return execute(query);
}

QSqlQuery &SqlSession::prepared(const QString &sql, std::unique_ptr<QSqlQuery> &slot)
{
    if (!slot) {
        auto query = std::make_unique<QSqlQuery>(m_database);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            throw DatabaseError(query->lastError());
        }
        slot = std::move(query);
    }
    return *slot;
}

QSqlQuery &SqlSession::execute(QSqlQuery &query)
{
    if (std::find(m_active.cbegin(), m_active.cend(), &query) == m_active.cend()) {
        m_active.push_back(&query);
    }
    if (!query.exec()) {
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
