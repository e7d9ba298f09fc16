#include "core/database/entity_list_watch.h"

#include "core/database/app_database.h"

namespace kelza {

EntityListWatch::EntityListWatch(AppDatabase &database, const QString &entityType)
    : QObject(&database)
    , m_database(&database)
    , m_entityType(entityType)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &EntityListWatch::deliver);
    connect(&database, &AppDatabase::cachedEntitiesChanged, this, &EntityListWatch::reload);
    reload();
}

void EntityListWatch::reload()
{
    if (m_loading) {
        m_stale = true;
        return;
    }
    if (!m_database) {
        return;
    }
    m_loading = true;
    m_watcher.setFuture(m_database->queryAllOfType(m_entityType));
}

void EntityListWatch::deliver()
{
    QList<CachedEntity> rows;
    std::exception_ptr error;
    try {
        rows = m_watcher.result();
    } catch (...) {
        error = std::current_exception();
    }
    m_loading = false;
    if (m_stale) {
        m_stale = false;
        reload();
    }
    // A receiver may end the subscription: nothing below touches a member.
    if (error) {
        Q_EMIT readFailed(error);
    } else {
        Q_EMIT listRead(rows);
    }
}

} // namespace kelza
