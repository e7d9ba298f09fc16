#pragma once

#include <QCoreApplication>
#include <QThreadPool>

namespace kelza::test {

// Runs what destroyed objects left queued: the global thread pool's tasks (a picture being
// decoded) and the events those tasks and aborted downloads post, which resume the coroutines
// waiting on them. Without it, a coroutine of a test's last fixture stays suspended at exit.
inline void drainPendingWork()
{
    // Each round can start the next step of a chain: decoding, resuming, handing the picture on.
    constexpr int rounds = 4;
    for (int round = 0; round < rounds; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Drains the pending work when it goes: declared as a fixture's first member, it goes after
// all the others.
class PendingWorkDrain
{
public:
    PendingWorkDrain() = default;
    PendingWorkDrain(const PendingWorkDrain &) = delete;
    PendingWorkDrain &operator=(const PendingWorkDrain &) = delete;
    ~PendingWorkDrain() { drainPendingWork(); }
};

} // namespace kelza::test
