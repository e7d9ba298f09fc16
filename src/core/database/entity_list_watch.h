#pragma once

#include "core/database/database_rows.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>

namespace kelza {

class AppDatabase;

// One listener of AppDatabase::watchAllOfType: reads the rows of its entity type at once,
// then again after every write to the cache made through the AppDatabase, and emits each
// list. A write made while a list is being read is answered by one further read. Nothing
// is emitted after the object is destroyed.
class EntityListWatch : public QObject
{
    Q_OBJECT

public:
    EntityListWatch(AppDatabase &database, const QString &entityType);

Q_SIGNALS:
    void listRead(const QList<kelza::CachedEntity> &rows);
    void readFailed(std::exception_ptr error);

private:
    void reload();
    void deliver();

    QPointer<AppDatabase> m_database;
    QString m_entityType;
    QFutureWatcher<QList<CachedEntity>> m_watcher;
    bool m_loading = false;
    bool m_stale = false; // a write came while a list was being read
};

} // namespace kelza
