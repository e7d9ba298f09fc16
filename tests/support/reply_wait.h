#pragma once

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace kelza::test {

// Runs the event loop until the reply has finished or the time is up; true when it finished.
// Woken by the reply itself, where QTest::qWaitFor sleeps 10 ms between its looks.
inline bool awaitFinished(QNetworkReply *reply, int timeoutMs)
{
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    loop.exec();
    return reply->isFinished();
}

// Runs the event loop until the reply has finished, however long the loaded machine takes to
// carry a large body: a reply that never finishes ends at the test's own time limit (CTest's).
inline void awaitFinished(QNetworkReply *reply)
{
    if (reply->isFinished())
        return;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kelza::test
