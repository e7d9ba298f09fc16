#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace kelza::json {

// JSON may escape half of a surrogate pair alone ("\ud800"): the text is valid JSON, but
// its string is no Unicode text, and the parser refuses it. The readers take such an
// escape as U+FFFD, the replacement character, as a UTF-8 reader takes a broken sequence.

// The text with the escape of every unpaired surrogate replaced by "\ufffd" (the same
// length); none when it holds none. Escapes are read wherever a backslash stands: outside
// a string there is none in valid JSON.
std::optional<QByteArray> withUnpairedSurrogatesReplaced(QByteArrayView utf8);

} // namespace kelza::json
