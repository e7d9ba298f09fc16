/*
 * Blocks the global thread pool with one waiting task, then restores its thread limit on
 * destruction.
 */
#pragma once

#include <QSemaphore>
#include <QThreadPool>

namespace kelza::test {

// Keeps every thread of the global pool busy until released.
class BusyPool
{
public:
    BusyPool()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        // With a limit of one, a single blocked task holds up those queued after it.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] { m_release.acquire(); });
    }
    BusyPool(const BusyPool &) = delete;
    BusyPool &operator=(const BusyPool &) = delete;
    ~BusyPool()
    {
        release();
        // The task uses m_release, so it must finish before the members are destroyed.
        QThreadPool::globalInstance()->waitForDone();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }
    void release()
    {
        if (!m_released)
            m_release.release();
        m_released = true;
    }

private:
    int m_threads;
    QSemaphore m_release;
    bool m_released = false;
};

} // namespace kelza::test
