#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace kelza::media {

struct ImageDownloadLimits
{
    // A body larger than this is abandoned as soon as its size is known.
    qint64 maxBytes = 0;
    std::chrono::milliseconds transferTimeout{0};
    int maxRedirects = 5;
};

// Whether `url` may be downloaded as a picture: an absolute http or https address.
bool isDownloadableImageUrl(const QUrl &url);

// The body of a plain GET of `url`: no credentials of any kind are attached, redirects
// are followed only to http(s) addresses and never from https to http. None for any
// failure: an address that is not http(s), an error answer, a network error, or a body
// over the size limit.
// `requester` is recorded as the request's originating object.
QCoro::Task<std::optional<QByteArray>> downloadImage(QNetworkAccessManager &manager, QUrl url,
                                                     ImageDownloadLimits limits, QObject *requester);

} // namespace kelza::media
