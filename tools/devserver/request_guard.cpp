#include "request_guard.h"

#include <QHostAddress>
#include <QUrl>

namespace kelza::devserver {

namespace {

bool isLoopbackName(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// "127.0.0.1:8787", "localhost:8787", "[::1]:8787"; without a port, the default one.
bool isOwnHost(const QByteArray &value, quint16 port)
{
    const QUrl url(QStringLiteral("http://") + QString::fromLatin1(value));
    return url.isValid() && url.path().isEmpty() && url.userInfo().isEmpty() && isLoopbackName(url.host()) &&
        url.port(80) == port;
}

// A client names the same host in each of its requests: the last answer is kept.
bool isOwnHostKept(const QByteArray &value, quint16 port)
{
    thread_local QByteArray lastValue;
    thread_local quint16 lastPort = 0;
    thread_local bool lastAnswer = false;
    if (lastValue.isNull() || value != lastValue || port != lastPort) {
        lastAnswer = isOwnHost(value, port);
        lastValue = value;
        lastPort = port;
    }
    return lastAnswer;
}

bool isOwnOrigin(const QByteArray &value, quint16 port)
{
    const QUrl url(QString::fromLatin1(value), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http") && url.path().isEmpty() && url.userInfo().isEmpty() &&
        isLoopbackName(url.host()) && url.port(80) == port;
}

bool isAcceptedBodyType(const QByteArray &contentType)
{
    const QByteArray mediaType = contentType.split(';').first().trimmed().toLower();
    return mediaType == "application/json" || mediaType == "multipart/form-data";
}

} // namespace

bool changesState(const QByteArray &method)
{
    return method != "GET" && method != "HEAD";
}

QString clientAddress(const HttpRequest &request)
{
    bool isIpv4 = false;
    const quint32 ipv4 = request.peer.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4).toString() : request.peer.toString();
}

std::optional<HttpResponse> refuseForeignRequest(const HttpRequest &request, quint16 port)
{
    const QByteArray host = request.header("host");
    if (host.isEmpty())
        return HttpResponse::message(400, QStringLiteral("En-tête Host manquant."));
    if (!isOwnHostKept(host, port))
        return HttpResponse::message(403, QStringLiteral("Hôte refusé : ce serveur ne répond qu'à la boucle locale."));
    if (request.hasHeader("origin") && !isOwnOrigin(request.header("origin"), port))
        return HttpResponse::message(403, QStringLiteral("Origine refusée."));
    if (changesState(request.method) && !request.body.isEmpty() && !isAcceptedBodyType(request.header("content-type")))
        return HttpResponse::message(
            415, QStringLiteral("Corps refusé : seuls application/json et multipart/form-data sont acceptés."));
    return std::nullopt;
}

} // namespace kelza::devserver
