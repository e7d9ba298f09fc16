#pragma once

#include <QString>

#include <optional>

namespace kelza {

// The plain text of an HTML fragment: block ends become blanks, tags are dropped, the
// entities &nbsp; &amp; &quot; and &#39; are decoded (in that order, nothing else) and
// white space is collapsed and trimmed.
QString stripHtml(const QString &html);

// The first `count` words (split at single blanks) followed by "…" when the text has more.
QString truncateWords(const QString &text, int count);

// The quoted "src" value of the first <img> tag that has one, in any letter case.
std::optional<QString> firstImageFromHtml(const QString &html);

} // namespace kelza
