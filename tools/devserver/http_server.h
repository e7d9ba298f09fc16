#pragma once

#include "http_core/http_server.h"
#include "http_message.h"

#include <QHostAddress>
#include <QObject>

#include <functional>

namespace kelza::devserver {

// The local server's HTTP side, on the shared server core: keep-alive connections, one
// request at a time per connection, an optional delay before each request is handled,
// limits on requests, open connections and idle time, and a way to close the port
// (dropping every open connection) and to open it again on the same port. A request that
// cannot be read gets {"message": "Requête invalide."} with its status, then the
// connection closes.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;
    using DelayPolicy = std::function<int(const HttpRequest &)>;

    explicit HttpServer(Handler handler, httpcore::HttpServerOptions options = {}, QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port) { return m_core.listen(address, port); }
    QString errorString() const { return m_core.errorString(); }
    quint16 port() const { return m_core.port(); }
    bool isListening() const { return m_core.isListening(); }

    // Milliseconds to wait before handling a request; 0 handles it at once. A request
    // whose client leaves during the wait is not handled.
    void setDelayPolicy(DelayPolicy policy) { m_delayPolicy = std::move(policy); }
    // Milliseconds a request must still wait once its delay is over, asked again after
    // each such wait until it is 0 (a request that waits its turn behind others).
    void setHoldPolicy(DelayPolicy policy) { m_holdPolicy = std::move(policy); }

    // Closes the port and every open connection; answers still waiting are dropped.
    void closePort() { m_core.closePort(); }
    // Listens again on the address and port of the last successful listen().
    bool reopenPort() { return m_core.reopenPort(); }

    httpcore::HttpServer &core() { return m_core; }

private:
    httpcore::HttpServer::Reply reply(const HttpRequest &request);

    Handler m_handler;
    DelayPolicy m_delayPolicy;
    DelayPolicy m_holdPolicy;
    httpcore::HttpServer m_core;
};

} // namespace kelza::devserver
