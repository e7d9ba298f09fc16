#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>

#include <functional>

namespace kelza {

// The thread a container lives on, for a task that may end on another one: what it hands over
// runs on the container's thread, or never once the container is gone. Shared by the container
// and its tasks; the container closes it when it goes.
class ContainerThread
{
public:
    explicit ContainerThread(QObject *receiver)
        : m_receiver(receiver)
        , m_thread(receiver->thread())
    { }

    bool isCurrent() const { return QThread::currentThread() == m_thread; }

    // From any thread: `task` runs at the next turn of the container's event loop.
    void post(std::function<void()> task)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_receiver)
            QMetaObject::invokeMethod(m_receiver, std::move(task), Qt::QueuedConnection);
    }

    void close()
    {
        const QMutexLocker lock(&m_mutex);
        m_receiver = nullptr;
    }

private:
    QMutex m_mutex;
    QObject *m_receiver;
    QThread *const m_thread;
};

} // namespace kelza
