#pragma once

#include <QUrl>

#include <functional>

namespace kelza {

// Opens an address in the desktop's external application; false when it could not.
using UrlOpener = std::function<bool(const QUrl &)>;

// Whether an address may leave the application: a valid http or https address with a host,
// or a tel or mailto address with a value and no host. Any other scheme (file, a custom
// handler, javascript …) is refused.
bool isAllowedExternalUrl(const QUrl &url);

// The "tel:" and "mailto:" addresses of a telephone number or an e-mail address received as
// text: the scheme is fixed and the whole text is the address's value, percent-encoded, so
// that it cannot add a query, headers or another scheme. Invalid (refused) for an empty text.
QUrl telephoneUrl(const QString &number);
QUrl mailUrl(const QString &address);

// `opener` (the desktop's URL handler when empty) behind the allow-list: an address that
// isAllowedExternalUrl refuses is never handed over and gives false.
UrlOpener allowListedUrlOpener(UrlOpener opener = {});

} // namespace kelza
