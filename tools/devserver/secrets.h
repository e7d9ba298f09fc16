#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace kelza::devserver::secrets {

// A salted PBKDF2-SHA256 digest of a password: {"salt", "hash", "iterations"}.
QJsonObject hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QJsonObject &stored);

// A new bearer token (random, hexadecimal) and the digest under which it is stored.
QString newToken();
QString tokenDigest(const QString &token);

// A new 6-digit one-time code and the digest under which it is stored.
QString newCode();
QString codeDigest(const QString &code);

} // namespace kelza::devserver::secrets
