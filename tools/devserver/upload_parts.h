#pragma once

#include "http_message.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kelza::devserver {

// The content of the file part `name` of a multipart/form-data body; none when the body
// is not multipart or has no such file part.
std::optional<QByteArray> filePart(const HttpRequest &request, const QByteArray &name);

// The text of the field `name` (a part without file name) of a multipart/form-data body,
// read as UTF-8; none when the body is not multipart or has no such field.
std::optional<QString> textPart(const HttpRequest &request, const QByteArray &name);

// Every field of a multipart/form-data body (the first of each name), name to text; empty
// when the body is not multipart.
QJsonObject textParts(const HttpRequest &request);

// The file extension of an image, told by its first bytes; empty for anything else.
QString imageExtension(const QByteArray &data);

// Writes `data` under `mediaRoot` at `relativePath` (its folder made when missing); false
// when it could not be written whole.
bool storeMediaFile(const QString &mediaRoot, const QString &relativePath, const QByteArray &data);

} // namespace kelza::devserver
