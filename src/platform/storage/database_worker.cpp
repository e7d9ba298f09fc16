#include "platform/storage/database_worker.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>

namespace kelza {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kelza_database_worker_%1").arg(++counter);
}

} // namespace

DatabaseWorker::DatabaseWorker(Opener opener, Closer closer, const QString &driver)
    : m_opener(std::move(opener))
    , m_closer(std::move(closer))
    , m_driver(driver)
    , m_connectionName(nextConnectionName())
    , m_context(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("DatabaseWorker"));
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

DatabaseWorker::~DatabaseWorker()
{
    close();
}

void DatabaseWorker::close()
{
    if (m_closed.exchange(true)) {
        return;
    }
    // Queued behind the jobs already posted, which now fail at once.
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            closeConnection();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
}

bool DatabaseWorker::post(std::function<void()> task)
{
    if (m_closed) {
        return false;
    }
    QMetaObject::invokeMethod(m_context.get(), std::move(task), Qt::QueuedConnection);
    return true;
}

QSqlDatabase &DatabaseWorker::connection()
{
    if (!m_opened) {
        if (!m_database.isValid()) {
            m_database = QSqlDatabase::addDatabase(m_driver, m_connectionName);
        }
        try {
            m_opener(m_database);
        } catch (...) {
            m_database.close();
            throw;
        }
        m_opened = true;
    }
    return m_database;
}

void DatabaseWorker::closeConnection()
{
    if (!m_database.isValid()) {
        return;
    }
    if (m_opened && m_closer) {
        m_closer();
    }
    m_database.close();
    m_database = QSqlDatabase();
    m_opened = false;
    QSqlDatabase::removeDatabase(m_connectionName);
}

} // namespace kelza
