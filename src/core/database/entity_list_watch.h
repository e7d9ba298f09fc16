#pragma once

#include "core/database/app_database.h"
#include "core/database/database_rows.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>

namespace kelza {

// One listener of AppDatabase::watchAllOfType: reads the rows of its entity type at once,
// then again after every write to the cache made through the AppDatabase that the last
// list does not show yet, and emits each list. Writes made while a list is being read are
// answered by one further read. Nothing is emitted after the object is destroyed.
class EntityListWatch : public QObject
{
    Q_OBJECT

public:
    EntityListWatch(AppDatabase &database, const QString &entityType);

Q_SIGNALS:
    void listRead(const QList<kelza::CachedEntity> &rows);
    void readFailed(std::exception_ptr error);

private:
    void changed(quint64 version);
    void reload();
    void deliver();

    QPointer<AppDatabase> m_database;
    QString m_entityType;
    QFutureWatcher<AppDatabase::CacheList> m_watcher;
    bool m_loading = false;
    quint64 m_shownVersion = 0; // the cache writes the last list shows
    quint64 m_latestVersion = 0; // the cache writes signalled so far
    quint64 m_requestedVersion = 0; // the cache writes signalled when the last read was asked
};

} // namespace kelza
