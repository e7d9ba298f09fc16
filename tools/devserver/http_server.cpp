#include "http_server.h"

namespace kelza::devserver {

namespace {

httpcore::HttpServerOptions withRefusal(httpcore::HttpServerOptions options)
{
    if (!options.refusal) {
        options.refusal = [](int status) {
            return HttpResponse::message(status, QStringLiteral("Requête invalide.")).toCore();
        };
    }
    return options;
}

} // namespace

HttpServer::HttpServer(Handler handler, httpcore::HttpServerOptions options, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_core([this](const HttpRequest &request) { return reply(request); }, withRefusal(std::move(options)))
{ }

httpcore::HttpServer::Reply HttpServer::reply(const HttpRequest &request)
{
    const int delay = m_delayPolicy ? m_delayPolicy(request) : 0;
    std::function<std::chrono::milliseconds()> holdFor;
    if (m_holdPolicy)
        holdFor = [this, request] { return std::chrono::milliseconds(qMax(0, m_holdPolicy(request))); };
    return {std::chrono::milliseconds(qMax(0, delay)), [this, request] { return m_handler(request).toCore(); },
            std::move(holdFor)};
}

} // namespace kelza::devserver
