#include "secrets.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace kelza::devserver::secrets {

namespace {

constexpr int passwordIterations = 20000;
constexpr int digestLength = 32;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              digestLength);
}

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= char(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QJsonObject hashPassword(const QString &password)
{
    const QByteArray salt = randomBytes(16);
    return {{QStringLiteral("salt"), QString::fromLatin1(salt.toHex())},
            {QStringLiteral("hash"), QString::fromLatin1(derive(password, salt, passwordIterations).toHex())},
            {QStringLiteral("iterations"), passwordIterations}};
}

bool verifyPassword(const QString &password, const QJsonObject &stored)
{
    const QByteArray salt = QByteArray::fromHex(stored.value(QStringLiteral("salt")).toString().toLatin1());
    const QByteArray hash = QByteArray::fromHex(stored.value(QStringLiteral("hash")).toString().toLatin1());
    const int iterations = stored.value(QStringLiteral("iterations")).toInt();
    if (salt.isEmpty() || hash.isEmpty() || iterations <= 0)
        return false;
    return sameBytes(derive(password, salt, iterations), hash);
}

QString newToken()
{
    return QString::fromLatin1(randomBytes(32).toHex());
}

QString tokenDigest(const QString &token)
{
    return sha256Hex(token);
}

QString newCode()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

QString codeDigest(const QString &code)
{
    return sha256Hex(code);
}

} // namespace kelza::devserver::secrets
