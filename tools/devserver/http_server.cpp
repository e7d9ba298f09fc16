#include "http_server.h"

#include "http_request_parser.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace kelza::devserver {

struct HttpServer::Connection
{
    HttpRequestParser parser;
    bool answering = false;
};

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_tcpServer(new QTcpServer(this))
{
    connect(m_tcpServer, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
}

HttpServer::~HttpServer()
{
    closePort();
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    if (!m_tcpServer->listen(address, port)) {
        m_errorString = m_tcpServer->errorString();
        return false;
    }
    m_address = address;
    m_port = m_tcpServer->serverPort();
    return true;
}

bool HttpServer::isListening() const
{
    return m_tcpServer->isListening();
}

void HttpServer::closePort()
{
    m_tcpServer->close();
    // Accepted sockets are children of the TCP server. Each flushes what was already
    // written (the answer that asked for this), then closes.
    const auto sockets = m_tcpServer->findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->disconnectFromHost();
}

bool HttpServer::reopenPort()
{
    if (m_tcpServer->isListening())
        return true;
    return listen(m_address, m_port);
}

void HttpServer::acceptConnections()
{
    while (QTcpSocket *socket = m_tcpServer->nextPendingConnection()) {
        m_connections.insert(socket, std::make_shared<Connection>());
        connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.remove(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpServer::serve(QTcpSocket *socket)
{
    const std::shared_ptr<Connection> connection = m_connections.value(socket);
    if (!connection)
        return;
    connection->parser.feed(socket->readAll());
    if (connection->answering)
        return;
    switch (connection->parser.state()) {
    case HttpRequestParser::State::NeedMore:
        return;
    case HttpRequestParser::State::Invalid:
        socket->write(HttpResponse::message(connection->parser.errorStatus(), QStringLiteral("Requête invalide."))
                          .serialize(false));
        socket->disconnectFromHost();
        return;
    case HttpRequestParser::State::Ready:
        break;
    }
    const HttpRequest request = connection->parser.take();
    const bool keepAlive = connection->parser.keepAlive();
    const int delay = m_delayPolicy ? m_delayPolicy(request) : 0;
    QPointer<QTcpSocket> guard(socket);
    // The request is handled when its answer is due: a client that gave up during the
    // delay has changed nothing on the server.
    auto answer = [this, guard, connection, request, keepAlive] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        guard->write(m_handler(request).serialize(keepAlive));
        if (!keepAlive) {
            guard->disconnectFromHost();
            return;
        }
        connection->answering = false;
        // A request that arrived while this one was answered is served now.
        QTimer::singleShot(0, this, [this, guard] {
            if (guard)
                serve(guard);
        });
    };
    connection->answering = true;
    if (delay > 0)
        QTimer::singleShot(delay, this, answer);
    else
        answer();
}

} // namespace kelza::devserver
