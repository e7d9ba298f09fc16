#pragma once

#include <QUrl>

#include <functional>

namespace kelza {

// Opens an address in the desktop's external application; false when it could not.
using UrlOpener = std::function<bool(const QUrl &)>;

// Whether an address may leave the application: a valid http or https address with a host.
// Any other scheme (file, a custom handler, javascript …) is refused.
bool isAllowedExternalUrl(const QUrl &url);

// `opener` (the desktop's URL handler when empty) behind the allow-list: an address that
// isAllowedExternalUrl refuses is never handed over and gives false.
UrlOpener allowListedUrlOpener(UrlOpener opener = {});

} // namespace kelza
