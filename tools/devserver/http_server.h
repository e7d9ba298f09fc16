#pragma once

#include "http_message.h"

#include <QHostAddress>
#include <QObject>

#include <QHash>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace kelza::devserver {

// A small HTTP/1.1 server over QTcpServer: keep-alive connections, one request at a
// time per connection, an optional delay before each answer, and a way to close the
// port (dropping every open connection) and to open it again on the same port.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;
    using DelayPolicy = std::function<int(const HttpRequest &)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_errorString; }
    quint16 port() const { return m_port; }
    bool isListening() const;

    // Milliseconds to wait before answering a request; 0 answers at once.
    void setDelayPolicy(DelayPolicy policy) { m_delayPolicy = std::move(policy); }

    // Closes the port and every open connection; answers still waiting are dropped.
    void closePort();
    // Listens again on the address and port of the last successful listen().
    bool reopenPort();

private:
    void acceptConnections();
    void serve(QTcpSocket *socket);

    struct Connection;

    Handler m_handler;
    DelayPolicy m_delayPolicy;
    QTcpServer *m_tcpServer = nullptr;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
    QHostAddress m_address;
    quint16 m_port = 0;
    QString m_errorString;
};

} // namespace kelza::devserver
