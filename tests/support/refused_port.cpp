#include "support/refused_port.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace kelza::test {

quint16 refusedPort()
{
    static QTcpSocket *const holder = [] {
        auto *socket = new QTcpSocket; // kept bound until the process ends
        if (!socket->bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress))
            qFatal("No loopback port could be bound: %s", qPrintable(socket->errorString()));
        return socket;
    }();
    return holder->localPort();
}

} // namespace kelza::test
