#pragma once

#include "http_message.h"

#include <QJsonObject>

#include <optional>

namespace kelza::devserver {

// The longest text each field of a request body may hold, in characters: names, e-mail
// addresses, telephones, passwords, codes, places; 1000 for any other text.
qsizetype textLimit(const QString &field);

// The 422 answer naming every field of the body (at any depth) whose text is longer than
// the field allows; none when every text fits.
std::optional<HttpResponse> refuseLongTexts(const QJsonObject &body);

} // namespace kelza::devserver
