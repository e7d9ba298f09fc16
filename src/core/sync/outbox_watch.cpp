#include "core/sync/outbox_watch.h"

#include "core/database/app_database.h"
#include "platform/async/detached_task.h"

#include <utility>

namespace kelza {

OutboxWatch::OutboxWatch(AppDatabase &db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
    connect(&db, &AppDatabase::outboxChanged, this, &OutboxWatch::recount);
    // From the event loop: whoever connects right after construction hears the first count.
    QMetaObject::invokeMethod(this, &OutboxWatch::recount, Qt::QueuedConnection);
}

void OutboxWatch::recount()
{
    startDetached(count(QPointer<OutboxWatch>(this), &m_db, ++m_generation), "count of the outbox");
}

QCoro::Task<> OutboxWatch::count(QPointer<OutboxWatch> self, AppDatabase *db, quint64 generation)
{
    auto reading = db->pendingOps();
    const QList<PendingOperation> pending = co_await reading;
    if (self)
        self->counted(generation, int(pending.size()));
}

void OutboxWatch::counted(quint64 generation, int count)
{
    if (generation != m_generation)
        return;
    const int previous = std::exchange(m_count, count);
    if (previous < 0) {
        if (count > 0)
            Q_EMIT writesWaitingChanged(true);
        return;
    }
    if (count > previous)
        Q_EMIT queued();
    if ((count > 0) != (previous > 0))
        Q_EMIT writesWaitingChanged(count > 0);
}

} // namespace kelza
