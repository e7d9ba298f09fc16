#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace kelza::test {

// Runs the event loop until `done` holds or `timeoutMs` have passed; true when it holds.
// Looks again after every batch of events, blocking in between until the next one comes
// (a socket's data, a child's end, a posted result), where QTest::qWaitFor naps 10 ms
// and the QTRY macros look every 50 ms. A wake-up every 10 ms still comes for what
// changes without an event of this thread.
template<typename Predicate>
[[nodiscard]] bool waitWokenFor(Predicate done, int timeoutMs = 5000)
{
    if (done())
        return true;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    QTimer wake;
    wake.start(10);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
    } while (!deadline.hasExpired());
    return done();
}

} // namespace kelza::test
