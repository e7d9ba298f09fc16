#pragma once

#include "http_core/http_request.h"
#include "http_core/http_request_parser.h"
#include "http_core/http_response.h"
#include "http_core/timer_source.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>

class QTcpServer;
class QTcpSocket;

namespace kelza::httpcore {

struct HttpServerOptions
{
    HttpLimits limits;
    // Connections open at once. A client that comes when every one is taken gets a slot
    // of the address holding the most connections: the one that has waited longest for a
    // whole request there (one answer being prepared or written keeps its slot), or else
    // the one that has waited longest anywhere (a refused one first); when none is
    // waiting, it waits in the system's queue until one closes. So no address keeps the
    // others out, and clients sharing one address (every client of a server on the
    // loopback) share its slots in turn.
    int maxConnections = 64;
    // A connection that brings no whole request for this long (since it opened or since
    // its last answer) is closed; a client trickling bytes does not keep it open, nor does
    // one that reads nothing of its answers.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(5);
    // How long a refused connection (see `refusal`) is kept for its client to read the
    // refusal, from the last bytes the client sent; it gives its slot up to any newcomer
    // meanwhile.
    std::chrono::milliseconds refusalLinger = std::chrono::seconds(1);
    // Bytes of answers a connection may leave unread: beyond them its next request is not
    // read until the client has read enough.
    qint64 maxUnwrittenBytes = 1024 * 1024;
    // Bytes of requests held over every connection (what is received, and the bodies
    // being handled); a request that would take more is refused with 503.
    qint64 maxBufferedBytes = 256 * 1024 * 1024;
    // Answer delays and idle time-outs; Qt timers when none. Must outlive the server.
    TimerSource *timers = nullptr;
    // The answer to a request that cannot be read (400, 413, 431, 503…), with
    // "Connection: close"; an empty body when none. What the client sends after it is
    // dropped until it closes the connection or has sent nothing for `refusalLinger`.
    std::function<HttpResponse(int status)> refusal;
};

// A small HTTP/1.1 server over QTcpServer: keep-alive connections, one request at a time
// per connection (a connection is not read while its answer is pending or unread, so what
// a client sends meanwhile stays in the network's buffers), an optional delay before each
// answer, dropped connections, a cap on open connections shared fairly between addresses,
// a cap on the bytes of requests held, and an idle time-out. Each connection has one idle timer and
// one answer timer, restarted as needed. The port can be closed (dropping every open
// connection) and opened again on the same port.
class HttpServer final : public QObject
{
public:
    // What to do with one request.
    struct Reply
    {
        // Wait before answering.
        std::chrono::milliseconds delay{0};
        // Called once the waits are over, when the client is still connected; its answer
        // is written (or the connection dropped).
        std::function<HttpResponse()> respond;
        // Called once the delay is over, and again each time the further wait it gives is
        // over, until it gives none (a request that must wait its turn). Optional.
        std::function<std::chrono::milliseconds()> holdFor;

        static Reply now(HttpResponse response);
    };
    using Handler = std::function<Reply(const HttpRequest &)>;
    using AnswerObserver = std::function<void(const HttpRequest &)>;

    explicit HttpServer(Handler handler, HttpServerOptions options = {}, QObject *parent = nullptr);
    ~HttpServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_errorString; }
    quint16 port() const { return m_port; }
    bool isListening() const;

    // Closes the port and every open connection; answers still waiting are dropped.
    void closePort();
    // Listens again on the address and port of the last successful listen().
    bool reopenPort();

    // Called for each answer once it has been handed to the system (the peer can read
    // it), before anything else happens on that connection.
    void setAnswerObserver(AnswerObserver observer) { m_answerObserver = std::move(observer); }

    int openConnectionCount() const { return int(m_connections.size()); }
    // Connections accepted since the server was made.
    int acceptedConnectionCount() const { return m_acceptedCount; }
    // Bytes of requests read and held, over every connection (with what waits in the
    // sockets' own buffers).
    qsizetype bufferedRequestBytes() const;

private:
    struct Connection;

    void acceptConnections();
    // Drops the connection whose slot a newcomer takes; false when none may give it up.
    bool evictForNewcomer();
    void take(QTcpSocket *socket, const QString &address);
    void serve(QTcpSocket *socket);
    void resumeAnswer(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpRequest &request, const HttpResponse &response, bool keepAlive);
    void wroteBytes(QTcpSocket *socket);
    void refuse(Connection &connection, QTcpSocket *socket, int status);
    void waitForRequest(Connection &connection);
    void account(Connection &connection);
    void drop(QTcpSocket *socket);
    void forget(QTcpSocket *socket);
    Connection *find(QTcpSocket *socket) const;

    Handler m_handler;
    HttpServerOptions m_options;
    QtTimerSource m_qtTimers;
    TimerSource *m_timers;
    AnswerObserver m_answerObserver;
    QTcpServer *m_tcpServer;
    std::unordered_map<QTcpSocket *, std::unique_ptr<Connection>> m_connections;
    QHash<QString, int> m_connectionsPerAddress;
    // Orders the refused connections before every waiting one, to be taken first.
    static constexpr quint64 refusedOrder = 1;
    // Bytes counted against maxBufferedBytes, over every connection.
    qint64 m_bufferedBytes = 0;
    // Orders the connections by when they started waiting for a request.
    quint64 m_waitOrder = refusedOrder;
    QHostAddress m_address;
    quint16 m_port = 0;
    int m_acceptedCount = 0;
    QString m_errorString;
};

} // namespace kelza::httpcore
