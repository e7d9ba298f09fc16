#include "http_core/http_server.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <QList>

#include <tuple>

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

// The address a connection counts against (an IPv4 address mapped into IPv6 counts as
// itself).
QString addressKey(const QHostAddress &peer)
{
    bool isIpv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4).toString() : peer.toString();
}

} // namespace

struct HttpServer::Connection
{
    explicit Connection(const HttpLimits &limits)
        : parser(limits)
    { }

    // The request being answered, between its handling and its answer.
    struct Pending
    {
        HttpRequest request;
        bool keepAlive = true;
        std::function<std::chrono::milliseconds()> holdFor;
        std::function<HttpResponse()> respond;
    };

    HttpRequestParser parser;
    QString address;
    // A request was taken and its answer is not written yet: nothing more is read.
    bool answering = false;
    // Closing: nothing more is read or answered.
    bool closing = false;
    // A request was refused: what the client still sends is read and dropped for a short
    // while (closing at once would reset the connection and could destroy the refusal
    // before it is read).
    bool draining = false;
    // When it started waiting for a request, in the server's order (0: not waiting).
    quint64 waitingSince = 0;
    // Bytes this connection counts in the server's total.
    qint64 counted = 0;
    std::optional<Pending> pending;
    std::unique_ptr<RestartableTimer> idleTimer;
    std::unique_ptr<RestartableTimer> answerTimer;
};

HttpServer::Reply HttpServer::Reply::now(HttpResponse response)
{
    return Reply{std::chrono::milliseconds(0), [response = std::move(response)] { return response; }, {}};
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
            connection->waitingSince = 0;
            connection->pending.reset();
            connection->answerTimer->stop();
            connection->idleTimer->start(m_options.idleTimeout);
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
    while (m_tcpServer->hasPendingConnections()) {
        if (int(m_connections.size()) >= m_options.maxConnections && !evictForNewcomer()) {
            // The next ones wait in the system's queue until a connection closes.
            m_tcpServer->pauseAccepting();
            return;
        }
        QTcpSocket *socket = m_tcpServer->nextPendingConnection();
        take(socket, addressKey(socket->peerAddress()));
    }
}

void HttpServer::take(QTcpSocket *socket, const QString &address)
{
    ++m_acceptedCount;
    ++m_connectionsPerAddress[address];
    auto connection = std::make_unique<Connection>(m_options.limits);
    Connection &added = *connection;
    added.address = address;
    added.idleTimer = m_timers->create([this, socket] {
        // Also closes a connection whose client reads none of what it is sent.
        Connection *idle = find(socket);
        if (!idle || idle->answering)
            return;
        drop(socket);
    });
    added.answerTimer = m_timers->create([this, socket] { resumeAnswer(socket); });
    m_connections.emplace(socket, std::move(connection));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { wroteBytes(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    waitForRequest(added);
    // Bytes that arrived before the connection was taken announced themselves to no one.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            this, [this, socket] { serve(socket); }, Qt::QueuedConnection);
}

bool HttpServer::evictForNewcomer()
{
    QString greediest;
    int most = 0;
    for (auto it = m_connectionsPerAddress.cbegin(); it != m_connectionsPerAddress.cend(); ++it) {
        if (it.value() > most) {
            greediest = it.key();
            most = it.value();
        }
    }
    // Refused connections first, then those of the greediest address, each longest waiting
    // first.
    auto rank = [&greediest](const Connection &connection) {
        return std::tuple(connection.waitingSince != refusedOrder, connection.address != greediest,
                          connection.waitingSince);
    };
    QTcpSocket *longest = nullptr;
    const Connection *longestConnection = nullptr;
    for (const auto &[socket, connection] : m_connections) {
        if (connection->waitingSince != 0 && (!longest || rank(*connection) < rank(*longestConnection))) {
            longest = socket;
            longestConnection = connection.get();
        }
    }
    if (!longest)
        return false;
    drop(longest);
    return true;
}

void HttpServer::drop(QTcpSocket *socket)
{
    if (Connection *connection = find(socket))
        connection->closing = true;
    socket->abort();
    forget(socket);
}

void HttpServer::forget(QTcpSocket *socket)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    m_bufferedBytes -= found->second->counted;
    const QString address = found->second->address;
    if (--m_connectionsPerAddress[address] <= 0)
        m_connectionsPerAddress.remove(address);
    m_connections.erase(found);
    socket->disconnect(this);
    socket->deleteLater();
    // (Qt's pause and resume need an open port.)
    if (int(m_connections.size()) < m_options.maxConnections && m_tcpServer->isListening()) {
        m_tcpServer->resumeAccepting();
        QMetaObject::invokeMethod(this, &HttpServer::acceptConnections, Qt::QueuedConnection);
    }
}

void HttpServer::waitForRequest(Connection &connection)
{
    connection.waitingSince = ++m_waitOrder;
    connection.idleTimer->start(m_options.idleTimeout);
}

void HttpServer::account(Connection &connection)
{
    qint64 held = connection.parser.bufferedBytes();
    if (connection.pending)
        held += connection.pending->request.body.size();
    m_bufferedBytes += held - connection.counted;
    connection.counted = held;
}

void HttpServer::serve(QTcpSocket *socket)
{
    Connection *connection = find(socket);
    if (connection && connection->draining) {
        // A client still sending the body of a refused request has not read the refusal yet:
        // closing under it would reset the connection, the refusal with it.
        socket->skip(socket->bytesAvailable());
        connection->idleTimer->start(m_options.refusalLinger);
        return;
    }
    if (!connection || connection->answering || connection->closing)
        return;
    // Answers the client has not read yet hold its next request back.
    if (socket->bytesToWrite() > m_options.maxUnwrittenBytes)
        return;
    // Reads one chunk at a time while the request is incomplete: the parser refuses a
    // request over the limits as soon as it sees it.
    for (;;) {
        const HttpRequestParser::State state = connection->parser.state();
        account(*connection);
        if (state == HttpRequestParser::State::Invalid) {
            refuse(*connection, socket, connection->parser.errorStatus());
            return;
        }
        if (state == HttpRequestParser::State::Ready)
            break;
        const qint64 available = socket->bytesAvailable();
        if (available <= 0)
            return;
        const qint64 chunk = qMin(available, readChunkBytes);
        if (m_bufferedBytes + chunk > m_options.maxBufferedBytes) {
            refuse(*connection, socket, 503);
            return;
        }
        connection->parser.feed(socket->read(chunk));
    }

    HttpRequest request = connection->parser.take();
    request.peer = socket->peerAddress();
    const bool keepAlive = connection->parser.keepAlive();
    connection->answering = true;
    connection->waitingSince = 0;
    connection->idleTimer->stop();
    Reply reply = m_handler(request);
    // The handler may have closed the port, and this connection with it.
    connection = find(socket);
    if (!connection || connection->closing)
        return;
    connection->pending =
        Connection::Pending{std::move(request), keepAlive, std::move(reply.holdFor), std::move(reply.respond)};
    account(*connection);
    if (reply.delay.count() > 0)
        connection->answerTimer->start(reply.delay);
    else
        resumeAnswer(socket);
}

void HttpServer::resumeAnswer(QTcpSocket *socket)
{
    Connection *connection = find(socket);
    if (!connection || connection->closing || !connection->pending ||
        socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (connection->pending->holdFor) {
        const std::chrono::milliseconds more = connection->pending->holdFor();
        if (more.count() > 0) {
            connection->answerTimer->start(more);
            return;
        }
    }
    // Handled only now: a client that gave up during the wait has changed nothing.
    Connection::Pending pending = std::move(*connection->pending);
    connection->pending.reset();
    const HttpResponse response = pending.respond ? pending.respond() : HttpResponse{};
    answer(socket, pending.request, response, pending.keepAlive);
}

void HttpServer::answer(QTcpSocket *socket, const HttpRequest &request, const HttpResponse &response, bool keepAlive)
{
    Connection *connection = find(socket);
    if (!connection || connection->closing || socket->state() != QAbstractSocket::ConnectedState)
        return;
    account(*connection);
    if (response.dropConnection) {
        drop(socket);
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
        connection->idleTimer->start(m_options.idleTimeout);
        socket->disconnectFromHost();
        return;
    }
    waitForRequest(*connection);
    // A request that arrived while this one was answered is served now (once the client
    // has read enough of its answers).
    if (connection->parser.bufferedBytes() > 0 || socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            this, [this, socket] { serve(socket); }, Qt::QueuedConnection);
}

void HttpServer::wroteBytes(QTcpSocket *socket)
{
    Connection *connection = find(socket);
    if (!connection || connection->answering || connection->closing)
        return;
    // The client reads: it is not idle.
    connection->idleTimer->start(m_options.idleTimeout);
    if (socket->bytesToWrite() <= m_options.maxUnwrittenBytes &&
        (connection->parser.bufferedBytes() > 0 || socket->bytesAvailable() > 0))
        serve(socket);
}

void HttpServer::refuse(Connection &connection, QTcpSocket *socket, int status)
{
    HttpResponse response = m_options.refusal ? m_options.refusal(status) : HttpResponse{};
    response.status = status;
    connection.closing = true;
    connection.draining = true;
    // The first a newcomer takes the slot of.
    connection.waitingSince = refusedOrder;
    connection.parser = HttpRequestParser(m_options.limits);
    account(connection);
    socket->write(response.serialize(false));
    // The client closes once it has the refusal; it is closed shortly after otherwise.
    connection.idleTimer->start(m_options.refusalLinger);
    socket->skip(socket->bytesAvailable());
}

} // namespace kelza::httpcore
