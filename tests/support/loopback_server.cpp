#include "support/loopback_server.h"

#include <QHostAddress>

#include <stdexcept>

namespace kelza::test {

namespace {

QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path;
}

} // namespace

LoopbackServer::LoopbackServer(QObject *parent)
    : LoopbackServer(0, parent)
{ }

LoopbackServer::LoopbackServer(quint16 port, QObject *parent)
    : QObject(parent)
    , m_server([this](const httpcore::HttpRequest &request) { return reply(request); })
{
    if (!m_server.listen(QHostAddress::LocalHost, port))
        throw std::runtime_error("the loopback server cannot listen");
}

QUrl LoopbackServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.port()));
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
    if (!observer) {
        m_server.setAnswerObserver({});
        return;
    }
    m_server.setAnswerObserver(
        [observer = std::move(observer)](const httpcore::HttpRequest &request) { observer(RecordedRequest{request}); });
}

httpcore::HttpServer::Reply LoopbackServer::reply(const httpcore::HttpRequest &request)
{
    const RecordedRequest recorded{request};
    m_requests.append(recorded);
    if (m_observer)
        m_observer(recorded);
    const ScriptedResponse scripted = answerFor(recorded);
    return {scripted.delay, [response = httpcore::HttpResponse(scripted)] { return response; }};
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

} // namespace kelza::test
