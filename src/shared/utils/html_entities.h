#pragma once

#include <QString>

#include <optional>

namespace kelza {

// The character a named character reference of HTML stands for ("eacute" gives "é"; names are
// case-sensitive); none for a name HTML does not define.
std::optional<char32_t> namedCharacter(const QString &name);

// `text` with each character reference decoded once: "&" then a decimal ("#233"), a
// hexadecimal ("#xE9") or a name ("eacute"), then ";". A number that is no character (0, a
// surrogate, past U+10FFFF, too long) reads as U+FFFD; a name HTML does not define, a
// reference without its ";" and a bare "&" stay as written. Every reader of HTML decodes with
// this one rule: what a post's text shows and what its attributes hold never differ.
QString decodeCharacterReferences(const QString &text);

} // namespace kelza
