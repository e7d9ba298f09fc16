#include "platform/http/connect_watch.h"

#include "platform/system/sleeper.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace kelza::http {

ConnectWatch::ConnectWatch(QNetworkReply *reply, std::chrono::milliseconds timeout, Sleeper *sleeper)
    : QObject(reply)
    , m_reply(reply)
{
    connect(reply, &QNetworkReply::requestSent, this, &ConnectWatch::markConnected);
    connect(reply, &QNetworkReply::encrypted, this, &ConnectWatch::markConnected);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ConnectWatch::markConnected);
    connect(reply, &QNetworkReply::downloadProgress, this, &ConnectWatch::markConnected);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0)
            markConnected();
    });

    if (sleeper) {
        expireAfter(*sleeper, timeout, QPointer<ConnectWatch>(this));
    } else {
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &ConnectWatch::expire);
        timer->start(timeout);
    }
}

void ConnectWatch::markConnected()
{
    m_connecting = false;
}

void ConnectWatch::expire()
{
    if (!m_connecting || !m_reply->isRunning())
        return;
    m_expired = true;
    m_reply->abort();
}

QCoro::Task<> ConnectWatch::expireAfter(Sleeper &sleeper, std::chrono::milliseconds timeout,
                                        QPointer<ConnectWatch> watch)
{
    try {
        co_await sleeper.sleep(timeout);
    } catch (...) {
        co_return;
    }
    if (watch)
        watch->expire();
}

} // namespace kelza::http
