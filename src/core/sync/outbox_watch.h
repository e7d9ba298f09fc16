#pragma once

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

namespace kelza {

class AppDatabase;

// Follows how many writes made offline wait in the outbox, after every change of it: tells
// when writes are queued, and whether any wait.
class OutboxWatch final : public QObject
{
    Q_OBJECT

public:
    // Reads the outbox once the event loop runs (writes may be left from an earlier run), then
    // after every change of it; `db` must outlive it.
    explicit OutboxWatch(AppDatabase &db, QObject *parent = nullptr);

    // -1 until the outbox has been read.
    int pendingCount() const { return m_count; }

Q_SIGNALS:
    // Writes were added to the outbox.
    void queued();
    void writesWaitingChanged(bool waiting);

private:
    static QCoro::Task<> count(QPointer<OutboxWatch> self, AppDatabase *db, quint64 generation);
    void recount();
    void counted(quint64 generation, int count);

    AppDatabase &m_db;
    int m_count = -1;
    // The latest count asked for: an earlier one that ends after it is dropped.
    quint64 m_generation = 0;
};

} // namespace kelza
