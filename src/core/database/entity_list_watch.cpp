#include "core/database/entity_list_watch.h"

#include "core/database/app_database.h"

#include <algorithm>

namespace kelza {

EntityListWatch::EntityListWatch(AppDatabase &database, const QString &entityType)
    : QObject(&database)
    , m_database(&database)
    , m_entityType(entityType)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &EntityListWatch::deliver);
    connect(&database, &AppDatabase::cachedEntitiesChanged, this, &EntityListWatch::changed);
    reload();
}

void EntityListWatch::changed(quint64 version)
{
    m_latestVersion = std::max(m_latestVersion, version);
    // A write the last list already shows (its signal came late) needs no read; a read
    // under way is followed by another when it ends.
    if (!m_loading && m_latestVersion > m_shownVersion) {
        reload();
    }
}

void EntityListWatch::reload()
{
    if (!m_database) {
        return;
    }
    m_loading = true;
    m_requestedVersion = m_latestVersion;
    m_watcher.setFuture(m_database->readCacheList(m_entityType));
}

void EntityListWatch::deliver()
{
    QList<CachedEntity> rows;
    std::exception_ptr error;
    try {
        AppDatabase::CacheList list = m_watcher.result();
        rows = std::move(list.rows);
        m_shownVersion = list.version;
    } catch (...) {
        error = std::current_exception();
        // Writes signalled while it failed read again; the earlier ones wait for the next.
        m_shownVersion = std::max(m_shownVersion, m_requestedVersion);
    }
    m_loading = false;
    if (m_latestVersion > m_shownVersion) {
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
