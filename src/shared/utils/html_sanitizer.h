#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kelza {

// The address a picture of a post may be loaded from, given the "src" it was written with;
// none when it may not be loaded.
using PictureAddress = std::function<std::optional<QUrl>(const QString &src)>;

// The most pictures one post shows.
inline constexpr int maxPostPictures = 20;

// The part of an HTML fragment from the server that may be shown: only p, br, strong, b,
// em, i, u, s, h1 to h6, ul, ol, li, blockquote, span, a and img stay. An a keeps only an
// http, https or mailto "href"; an img keeps its "alt" and the "src" `pictureAddress` gives
// (written as that address), and is replaced by its "alt" text when that gives none or when
// maxPostPictures pictures are kept already (a post of hundreds of pictures would hold the
// reader's page for seconds while it lays them out). Every
// other attribute goes. script, style, iframe, object, embed, link, meta, head, title and
// form go with their content; any other tag goes and its text stays. Comments and
// declarations go; a "<" that opens no tag is text. Tags left open are closed, end tags
// that close nothing are dropped. Text and attribute values are written escaped.
QString sanitizeHtml(const QString &html, const PictureAddress &pictureAddress);

// Whether a link address may be kept: http, https or mailto, once character references
// are decoded and blanks and control characters left out.
bool isSafeLinkAddress(const QString &decodedHref);

// The pictures a post may load: an address without scheme goes through mediaUrl against
// `mediaBaseUrl`; the result (or an http(s) address as written) is kept only when it lies
// on the media host (the scheme, host and port of `mediaBaseUrl`). Any other scheme, a
// backslash or a control character gives none.
PictureAddress mediaHostPictures(const QString &mediaBaseUrl);

} // namespace kelza
