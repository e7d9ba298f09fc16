#pragma once

#include "http_message.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace kelza::devserver {

// What a check says of one text of a request body held by `field`: the text refusing it,
// or none when the text is fine.
using TextCheck = std::function<std::optional<QString>(const QString &field, const QString &text)>;

// Whether the check also reads the key of each object, as a text of its own field.
enum class KeysChecked { no, yes };

// The 422 answer naming every field of the body whose text (at any depth; a list's items
// are its field's) the check refuses, each field once; none when it refuses no text.
std::optional<HttpResponse> refuseTexts(const QJsonObject &body, const TextCheck &check,
                                        KeysChecked keys = KeysChecked::no);

} // namespace kelza::devserver
