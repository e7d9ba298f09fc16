#pragma once

#include "http_message.h"

#include <QJsonObject>
#include <QStringView>

#include <optional>

namespace kelza::devserver {

// Whether the text holds half of a UTF-16 surrogate pair without its other half. JSON
// lets one through as an escape ("\ud800"), but no UTF-8 text can carry it: a reader
// that checks its input refuses every answer it would be written into.
bool holdsUnpairedSurrogate(QStringView text);

// The 422 answer naming every field of the body (at any depth, its name included) whose
// text holds an unpaired surrogate; none when every text is whole.
std::optional<HttpResponse> refuseUnpairedSurrogates(const QJsonObject &body);

} // namespace kelza::devserver
