#pragma once

#include <QString>

#include <optional>

namespace kelza {

// The text a reader of an HTML fragment sees: tags dropped, what the sanitizer drops with its
// content (scripts, styles…) dropped with it, a blank wherever a block, a line or a cell starts
// or ends, every character reference decoded once (named, decimal or hexadecimal; a name HTML
// does not define stays as written), white space collapsed to single blanks and trimmed. A "<"
// that opens no tag is text; a tag cut by the end of the fragment is dropped.
QString stripHtml(const QString &html);

// The first `count` words (split at single blanks) followed by "…" when the text has more.
QString truncateWords(const QString &text, int count);

// The quoted "src" value of the first <img> tag that has one, in any letter case.
std::optional<QString> firstImageFromHtml(const QString &html);

} // namespace kelza
