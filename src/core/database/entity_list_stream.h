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

// The rows of one entity type in the cache, as a stream: the current list on
// subscription, then a fresh list after every write to the cache made through the
// AppDatabase. The subscription lasts as long as this object: nothing arrives after it is
// destroyed. A failed read is delivered by failed(), and the next write reads again.
class EntityListStream : public QObject {
    Q_OBJECT

public:
    EntityListStream(AppDatabase &database, const QString &entityType, QObject *parent = nullptr);

Q_SIGNALS:
    void listChanged(const QList<kelza::CachedEntity> &rows);
    void failed(std::exception_ptr error);

private:
    void reload();
    void deliver();

    QPointer<AppDatabase> m_database;
    QString m_entityType;
    QFutureWatcher<QList<CachedEntity>> m_watcher;
    bool m_loading = false;
    bool m_stale = false;  // a write came while a list was being read
};

}  // namespace kelza
