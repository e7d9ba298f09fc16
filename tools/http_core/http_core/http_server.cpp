#include "http_core/http_server.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <QList>

namespace kelza::httpcore {

namespace {

// What a socket reads ahead of the parser: the rest waits in the system's buffers.
constexpr qint64 readChunkBytes = 64 * 1024;

// Sockets that never buffer more than one read ahead, even before they are taken.
class BoundedTcpServer final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setReadBufferSize(readChunkBytes);
        socket->setSocketDescriptor(descriptor);
        addPendingConnection(socket);
    }
};

} // namespace

struct HttpServer::Connection
{
    explicit Connection(const HttpLimits &limits)
        : parser(limits)
    { }

    HttpRequestParser parser;
    // A request was taken and its answer is not written yet: nothing more is read.
    bool answering = false;
    // Closing: nothing more is read or answered.
    bool closing = false;
    // A request was refused: what the client still sends is read and dropped (closing
    // now would reset the connection and could destroy the refusal before it is read).
    bool draining = false;
    std::unique_ptr<PendingTimer> idleTimer;
    std::unique_ptr<PendingTimer> answerTimer;
};

HttpServer::Reply HttpServer::Reply::now(HttpResponse response)
{
    return Reply{std::chrono::milliseconds(0), [response = std::move(response)] { return response; }};
}

HttpServer::HttpServer(Handler handler, HttpServerOptions options, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_options(std::move(options))
    , m_timers(m_options.timers ? m_options.timers : &m_qtTimers)
    , m_tcpServer(new BoundedTcpServer(this))
{
    // At most one connection taken by the system but not by this server.
    m_tcpServer->setMaxPendingConnections(1);
    connect(m_tcpServer, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
}

HttpServer::~HttpServer()
{
    m_tcpServer->close();
    QList<QTcpSocket *> sockets;
    for (const auto &entry : m_connections)
        sockets.append(entry.first);
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
    }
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
    QList<QTcpSocket *> sockets;
    for (const auto &entry : m_connections)
        sockets.append(entry.first);
    // Each flushes what was already written (the answer that asked for this), then closes.
    for (QTcpSocket *socket : sockets) {
        if (Connection *connection = find(socket)) {
            connection->closing = true;
            connection->answering = false;
            connection->answerTimer.reset();
            startIdleTimer(*connection, socket);
            socket->disconnectFromHost();
        }
    }
}

bool HttpServer::reopenPort()
{
    if (m_tcpServer->isListening())
        return true;
    return listen(m_address, m_port);
}

qsizetype HttpServer::bufferedRequestBytes() const
{
    qsizetype total = 0;
    for (const auto &[socket, connection] : m_connections)
        total += connection->parser.bufferedBytes() + socket->bytesAvailable();
    return total;
}

HttpServer::Connection *HttpServer::find(QTcpSocket *socket) const
{
    const auto found = m_connections.find(socket);
    return found == m_connections.end() ? nullptr : found->second.get();
}

void HttpServer::acceptConnections()
{
    while (int(m_connections.size()) < m_options.maxConnections && m_tcpServer->hasPendingConnections()) {
        QTcpSocket *socket = m_tcpServer->nextPendingConnection();
        ++m_acceptedCount;
        auto connection = std::make_unique<Connection>(m_options.limits);
        Connection &added = *connection;
        m_connections.emplace(socket, std::move(connection));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
        startIdleTimer(added, socket);
        // Bytes that arrived before the connection was taken announced themselves to no one.
        if (socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(
                this, [this, socket] { serve(socket); }, Qt::QueuedConnection);
    }
    // The next ones wait in the system's queue until a connection closes.
    if (int(m_connections.size()) >= m_options.maxConnections && m_tcpServer->isListening())
        m_tcpServer->pauseAccepting();
}

void HttpServer::forget(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    m_connections.erase(found);
    socket->deleteLater();
    // (Qt's pause and resume need an open port.)
    if (int(m_connections.size()) < m_options.maxConnections && m_tcpServer->isListening()) {
        m_tcpServer->resumeAccepting();
        acceptConnections();
    }
}

void HttpServer::startIdleTimer(Connection &connection, QTcpSocket *socket)
{
    // Also closes a connection whose client reads none of what it is sent.
    connection.idleTimer = m_timers->start(m_options.idleTimeout, [this, socket] {
        Connection *idle = find(socket);
        if (!idle || idle->answering)
            return;
        idle->closing = true;
        socket->abort();
        forget(socket);
    });
}

void HttpServer::serve(QTcpSocket *socket)
{
    Connection *connection = find(socket);
    if (connection && connection->draining) {
        socket->skip(socket->bytesAvailable());
        return;
    }
    if (!connection || connection->answering || connection->closing)
        return;
    // Reads one chunk at a time while the request is incomplete: the parser refuses a
    // request over the limits as soon as it sees it.
    for (;;) {
        const HttpRequestParser::State state = connection->parser.state();
        if (state == HttpRequestParser::State::Invalid) {
            refuse(*connection, socket);
            return;
        }
        if (state == HttpRequestParser::State::Ready)
            break;
        if (socket->bytesAvailable() <= 0)
            return;
        connection->parser.feed(socket->read(readChunkBytes));
    }

    HttpRequest request = connection->parser.take();
    request.peer = socket->peerAddress();
    const bool keepAlive = connection->parser.keepAlive();
    connection->answering = true;
    connection->idleTimer.reset();
    Reply reply = m_handler(request);
    // The handler may have closed the port, and this connection with it.
    connection = find(socket);
    if (!connection || connection->closing)
        return;
    auto finish = [this, socket, request, keepAlive, respond = std::move(reply.respond)] {
        const Connection *waiting = find(socket);
        if (!waiting || waiting->closing || socket->state() != QAbstractSocket::ConnectedState)
            return;
        // Handled only now: a client that gave up during the delay has changed nothing.
        answer(socket, request, respond ? respond() : HttpResponse{}, keepAlive);
    };
    if (reply.delay.count() > 0)
        connection->answerTimer = m_timers->start(reply.delay, std::move(finish));
    else
        finish();
}

void HttpServer::answer(QTcpSocket *socket, const HttpRequest &request, const HttpResponse &response, bool keepAlive)
{
    Connection *connection = find(socket);
    if (!connection || connection->closing || socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (response.dropConnection) {
        connection->closing = true;
        socket->abort();
        forget(socket);
        return;
    }
    socket->write(response.serialize(keepAlive));
    if (m_answerObserver) {
        socket->flush();
        m_answerObserver(request);
        connection = find(socket);
        if (!connection || connection->closing)
            return;
    }
    connection->answering = false;
    if (!keepAlive) {
        connection->closing = true;
        startIdleTimer(*connection, socket);
        socket->disconnectFromHost();
        return;
    }
    startIdleTimer(*connection, socket);
    // A request that arrived while this one was answered is served now.
    if (connection->parser.bufferedBytes() > 0 || socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            this, [this, socket] { serve(socket); }, Qt::QueuedConnection);
}

void HttpServer::refuse(Connection &connection, QTcpSocket *socket)
{
    const int status = connection.parser.errorStatus();
    HttpResponse response = m_options.refusal ? m_options.refusal(status) : HttpResponse{};
    response.status = status;
    connection.closing = true;
    connection.draining = true;
    socket->write(response.serialize(false));
    // The client closes once it has the refusal; the idle time-out closes it otherwise.
    startIdleTimer(connection, socket);
    socket->skip(socket->bytesAvailable());
}

} // namespace kelza::httpcore
