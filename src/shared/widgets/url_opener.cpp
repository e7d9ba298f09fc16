#include "shared/widgets/url_opener.h"

#include <QDesktopServices>

#include <utility>

namespace kelza {

bool isAllowedExternalUrl(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

UrlOpener allowListedUrlOpener(UrlOpener opener)
{
    if (!opener)
        opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return [opener = std::move(opener)](const QUrl &url) { return isAllowedExternalUrl(url) && opener(url); };
}

} // namespace kelza
