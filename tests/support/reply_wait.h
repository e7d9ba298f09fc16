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

} // namespace kelza::test
