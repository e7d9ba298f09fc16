/*
 * Turns plain text into tel and mailto addresses, and wraps an opener so that an address reaches
 * it only after passing the allow-list.
 */
#include "shared/widgets/url_opener.h"

#include <QDesktopServices>

#include <utility>

namespace kelza {

namespace {

QUrl valueUrl(const QString &scheme, const QString &value)
{
    const QString trimmed = value.trimmed();
    // A blank text gives a default QUrl, which is invalid, so isAllowedExternalUrl refuses it.
    if (trimmed.isEmpty())
        return {};
    QUrl url;
    url.setScheme(scheme);
    // Decoded: every character that could end the value ("?", "#", "%") is encoded.
    url.setPath(trimmed, QUrl::DecodedMode);
    return url;
}

} // namespace

bool isAllowedExternalUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    // QUrl keeps the scheme in lower case, so "HTTPS" matches as well.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto"))
        return url.host().isEmpty() && !url.path().isEmpty();
    return false;
}

QUrl telephoneUrl(const QString &number)
{
    return valueUrl(QStringLiteral("tel"), number);
}

QUrl mailUrl(const QString &address)
{
    return valueUrl(QStringLiteral("mailto"), address);
}

UrlOpener allowListedUrlOpener(UrlOpener opener)
{
    if (!opener)
        opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return [opener = std::move(opener)](const QUrl &url) { return isAllowedExternalUrl(url) && opener(url); };
}

} // namespace kelza
