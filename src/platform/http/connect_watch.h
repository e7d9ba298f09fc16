#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>

class QNetworkReply;

namespace kelza {
class Sleeper;
}

namespace kelza::http {

// The connect time-out of one reply: aborts the reply when its request has not
// gone out (connection, TLS handshake and request written) within the time-out.
// Once the request is out it no longer applies: a slow answer is never cut.
// Lives as a child of the reply.
class ConnectWatch final : public QObject
{
public:
    // Waits through `sleeper` when one is given (virtual time), else on a Qt timer.
    ConnectWatch(QNetworkReply *reply, std::chrono::milliseconds timeout, Sleeper *sleeper);

    // True when the time-out aborted the reply.
    bool expired() const { return m_expired; }
    // True while the request has not gone out yet.
    bool connecting() const { return m_connecting; }

private:
    void markConnected();
    void expire();
    static QCoro::Task<> expireAfter(Sleeper &sleeper, std::chrono::milliseconds timeout, QPointer<ConnectWatch> watch);

    QNetworkReply *m_reply;
    bool m_connecting = true;
    bool m_expired = false;
};

} // namespace kelza::http
