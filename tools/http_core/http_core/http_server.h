#pragma once

#include "http_core/http_request.h"
#include "http_core/http_request_parser.h"
#include "http_core/http_response.h"
#include "http_core/timer_source.h"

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
    // Connections open at once; more wait in the system's queue until one closes.
    int maxConnections = 64;
    // A connection that brings no whole request for this long (since it opened or since
    // its last answer) is closed; a client trickling bytes does not keep it open.
    std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
    // Answer delays and idle time-outs; Qt timers when none. Must outlive the server.
    TimerSource *timers = nullptr;
    // The answer to a request that cannot be read (400, 413, 431…), with
    // "Connection: close"; an empty body when none. What the client sends after it is
    // dropped until it closes the connection or the idle time-out does.
    std::function<HttpResponse(int status)> refusal;
};

// A small HTTP/1.1 server over QTcpServer: keep-alive connections, one request at a time
// per connection (a connection is not read while its answer is pending, so what a client
// sends meanwhile stays in the network's buffers), an optional delay before each
// answer, dropped connections, a cap on open connections and an idle time-out. The port
// can be closed (dropping every open connection) and opened again on the same port.
class HttpServer final : public QObject
{
public:
    // What to do with one request.
    struct Reply
    {
        // Wait before answering.
        std::chrono::milliseconds delay{0};
        // Called once the delay is over, when the client is still connected; its answer is
        // written (or the connection dropped).
        std::function<HttpResponse()> respond;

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
    // Bytes of requests read and held, over every connection.
    qsizetype bufferedRequestBytes() const;

private:
    struct Connection;

    void acceptConnections();
    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpRequest &request, const HttpResponse &response, bool keepAlive);
    void refuse(Connection &connection, QTcpSocket *socket);
    void startIdleTimer(Connection &connection, QTcpSocket *socket);
    void forget(QTcpSocket *socket);
    Connection *find(QTcpSocket *socket) const;

    Handler m_handler;
    HttpServerOptions m_options;
    QtTimerSource m_qtTimers;
    TimerSource *m_timers;
    AnswerObserver m_answerObserver;
    QTcpServer *m_tcpServer;
    std::unordered_map<QTcpSocket *, std::unique_ptr<Connection>> m_connections;
    QHostAddress m_address;
    quint16 m_port = 0;
    int m_acceptedCount = 0;
    QString m_errorString;
};

} // namespace kelza::httpcore
