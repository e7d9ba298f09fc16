/*
 * Keeps one list query running at a time and emits its result, repeating the query when the cache
 * changes. A change during a read only sets a flag, so three of them cost one further read.
 */
#include "core/database/entity_list_stream.h"

#include "core/database/app_database.h"

namespace kelza {

EntityListStream::EntityListStream(AppDatabase &database, const QString &entityType,
                                   QObject *parent)
    : QObject(parent), m_database(&database), m_entityType(entityType)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &EntityListStream::deliver);
    connect(&database, &AppDatabase::cachedEntitiesChanged, this, &EntityListStream::reload);
    reload();
}

void EntityListStream::reload()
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

void EntityListStream::deliver()
{
    QList<CachedEntity> rows;
    std::exception_ptr error;
    try {
        // result() rethrows the exception of a failed query.
        rows = m_watcher.result();
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared before reload(), which would otherwise just set m_stale again.
    m_loading = false;
    if (m_stale) {
        m_stale = false;
        reload();
    }
    // A receiver may destroy this stream: nothing below touches a member.
    if (error) {
        Q_EMIT failed(error);
    } else {
        Q_EMIT listChanged(rows);
    }
}

}  // namespace kelza
