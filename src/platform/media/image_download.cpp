/*
 * Fetches a picture with a single GET whose reply is watched by signal handlers while the
 * coroutine waits for it to finish. The handlers approve or abort redirects and abort a body that
 * grows too large. An abort leaves an error on the reply, so these cases end in the same empty
 * result as a network failure.
 */
#include "platform/media/image_download.h"

#include <QCoro/QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace kelza::media {

namespace {

bool isHttpScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Redirects stay on http(s) and never step down from https to http.
void verifyRedirects(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        const bool downgrade =
            reply->url().scheme() == QLatin1String("https") && target.scheme() != QLatin1String("https");
        // Under the user-verified policy Qt follows a redirect only once redirectAllowed is
        // emitted.
        if (isDownloadableImageUrl(target) && !downgrade)
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
}

// Abandons the download once the body is known to exceed `maxBytes`.
void capSize(QNetworkReply *reply, qint64 maxBytes)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        // An announced length can stop the download early; the total is -1 when unknown, and then
        // the received count decides.
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
}

} // namespace

bool isDownloadableImageUrl(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && isHttpScheme(url.scheme());
}

QCoro::Task<std::optional<QByteArray>> downloadImage(QNetworkAccessManager &manager, QUrl url,
                                                     ImageDownloadLimits limits, QObject *requester)
{
    if (!isDownloadableImageUrl(url))
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setOriginatingObject(requester);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    // Manual keeps stored cookies and cached credentials out of the request, and cookies from the
    // answer out of the jar.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    if (limits.transferTimeout.count() > 0)
        request.setTransferTimeout(int(limits.transferTimeout.count()));

    // The reply can be destroyed during the wait, for instance along with the manager that is its
    // parent; the pointer then turns null and is tested again after resuming.
    QPointer<QNetworkReply> reply = manager.get(request);
    verifyRedirects(reply);
    capSize(reply, limits.maxBytes);
    // A reply that has already finished will not emit the signal again, so waiting for it would
    // never end.
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    if (!reply)
        co_return std::nullopt;
    // Deletion is deferred to the event loop, so the reply can still be read below.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300)
        co_return std::nullopt;
    QByteArray body = reply->readAll();
    if (body.size() > limits.maxBytes)
        co_return std::nullopt;
    co_return body;
}

} // namespace kelza::media
