#include "support/loopback_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>
#include <stdexcept>

namespace kelza::test {

namespace {

QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 422:
        return "Unprocessable Content";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Removes the chunked transfer encoding from `data`; no value while incomplete.
// `consumed` receives the number of bytes the encoded body took.
std::optional<QByteArray> decodeChunked(QByteArrayView data, qsizetype &consumed)
{
    QByteArray body;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype lineEnd = data.indexOf(QByteArrayView("\r\n"), pos);
        if (lineEnd < 0)
            return std::nullopt;
        QByteArray sizeText = data.sliced(pos, lineEnd - pos).toByteArray();
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0)
            sizeText.truncate(semicolon);
        bool ok = false;
        const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok)
            throw std::runtime_error("bad chunk size");
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailers end with an empty line.
            const qsizetype end = data.indexOf(QByteArrayView("\r\n"), pos);
            if (end < 0)
                return std::nullopt;
            consumed = end + 2;
            return body;
        }
        if (data.size() < pos + size + 2)
            return std::nullopt;
        body.append(data.sliced(pos, size));
        pos += size + 2;
    }
}

// Takes one complete request from the front of `buffer`; no value while incomplete.
std::optional<RecordedRequest> takeRequest(QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        throw std::runtime_error("bad request line");

    RecordedRequest request;
    request.method = requestLine.at(0);
    const QUrl target = QUrl::fromEncoded(requestLine.at(1));
    request.path = target.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    const qsizetype bodyStart = headEnd + 4;
    qsizetype bodyLength = 0;
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        std::optional<QByteArray> body = decodeChunked(QByteArrayView(buffer).sliced(bodyStart), bodyLength);
        if (!body)
            return std::nullopt;
        request.body = *body;
    } else {
        bodyLength = request.header("Content-Length").toLongLong();
        if (buffer.size() < bodyStart + bodyLength)
            return std::nullopt;
        request.body = buffer.mid(bodyStart, bodyLength);
    }
    buffer.remove(0, bodyStart + bodyLength);
    return request;
}

} // namespace

LoopbackServer::LoopbackServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the loopback server cannot listen");
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackServer::accept);
}

LoopbackServer::~LoopbackServer()
{
    for (QTcpSocket *socket : m_connections.keys()) {
        socket->disconnect(this);
        socket->abort();
    }
}

QUrl LoopbackServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
}

QUrl LoopbackServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl().toString() + pathAndQuery);
}

void LoopbackServer::setRoute(const QByteArray &method, const QString &path, ScriptedResponse response)
{
    setRouteSequence(method, path, {std::move(response)});
}

void LoopbackServer::setRouteSequence(const QByteArray &method, const QString &path, QList<ScriptedResponse> responses)
{
    if (responses.isEmpty())
        throw std::invalid_argument("a route needs at least one answer");
    m_routes.insert(routeKey(method, path), Route{std::move(responses), 0});
}

QList<RecordedRequest> LoopbackServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

void LoopbackServer::setRequestObserver(std::function<void(const RecordedRequest &)> observer)
{
    m_observer = std::move(observer);
}

void LoopbackServer::setAnswerObserver(std::function<void(const RecordedRequest &)> observer)
{
    m_answerObserver = std::move(observer);
}

void LoopbackServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connectionCount;
        m_connections.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackServer::readFrom(QTcpSocket *socket)
{
    auto connection = m_connections.find(socket);
    if (connection == m_connections.end())
        return;
    connection->buffer.append(socket->readAll());
    if (connection->answering)
        return;

    std::optional<RecordedRequest> request;
    try {
        request = takeRequest(connection->buffer);
    } catch (const std::runtime_error &) {
        socket->abort();
        return;
    }
    if (!request)
        return;

    m_requests.append(*request);
    if (m_observer)
        m_observer(*request);
    const ScriptedResponse response = answerFor(*request);
    connection->answering = true;
    if (response.delay.count() > 0)
        QTimer::singleShot(response.delay, socket,
                           [this, socket, response, request = *request] { answer(socket, response, request); });
    else
        answer(socket, response, *request);
}

ScriptedResponse LoopbackServer::answerFor(const RecordedRequest &request)
{
    auto route = m_routes.find(routeKey(request.method, request.path));
    if (route == m_routes.end())
        return ScriptedResponse::json(404, R"({"message":"No scripted route"})");
    const ScriptedResponse response = route->answers.at(route->next);
    if (route->next < route->answers.size() - 1)
        ++route->next;
    return response;
}

void LoopbackServer::answer(QTcpSocket *socket, const ScriptedResponse &response, const RecordedRequest &request)
{
    if (response.dropConnection) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
    socket->write(head + response.body);
    if (m_answerObserver) {
        socket->flush();
        m_answerObserver(request);
    }

    auto connection = m_connections.find(socket);
    if (connection == m_connections.end())
        return;
    connection->answering = false;
    if (!connection->buffer.isEmpty())
        QTimer::singleShot(0, socket, [this, socket] { readFrom(socket); });
}

} // namespace kelza::test
