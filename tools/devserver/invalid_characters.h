#pragma once

#include "http_message.h"

#include <QJsonObject>
#include <QStringView>

#include <optional>

namespace kelza::devserver {

// Whether the text holds a character that no text of the platform carries:
// - half of a UTF-16 surrogate pair without its other half. JSON lets one through as an
//   escape ("\ud800"), but no UTF-8 text can carry it: a reader that checks its input
//   refuses every answer it would be written into;
// - a control character (U+0000 to U+001F) other than tab, line feed and carriage return.
//   JSON writes each as a six-byte escape; without them no character of a text takes more
//   than three bytes in an answer, which is what bounds the answers made of long texts.
bool holdsInvalidCharacter(QStringView text);

// The 422 answer naming every field of the body (at any depth, its name included) whose
// text holds an invalid character; none when every text is fine.
std::optional<HttpResponse> refuseInvalidCharacters(const QJsonObject &body);

} // namespace kelza::devserver
