#include "secrets.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>
#include <cstring>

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

// PBKDF2 with HMAC-SHA256 (RFC 8018) for one block of output, the bytes
// QPasswordDigestor::deriveKeyPbkdf2 gives, on two hash states kept for every round: its HMAC
// object makes a new hash state each round, which costs more than the hashing itself.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    constexpr qsizetype blockSize = 64; // SHA-256's input block
    static_assert(digestLength == 32, "one SHA-256 output is one block of the derived key");
    QByteArray key = password.toUtf8();
    if (key.size() > blockSize)
        key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    key.resize(blockSize, '\0');
    QByteArray innerPad(blockSize, Qt::Uninitialized);
    QByteArray outerPad(blockSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < blockSize; ++i) {
        innerPad[i] = char(key[i] ^ 0x36);
        outerPad[i] = char(key[i] ^ 0x5c);
    }
    QCryptographicHash inner(QCryptographicHash::Sha256);
    QCryptographicHash outer(QCryptographicHash::Sha256);
    // The rounds are folded in eight bytes at a time: a debug build calls no function per
    // byte then.
    constexpr int words = digestLength / int(sizeof(quint64));
    std::array<quint64, words> round{};
    const auto hmac = [&](QByteArrayView message) {
        inner.reset();
        inner.addData(innerPad);
        inner.addData(message);
        outer.reset();
        outer.addData(outerPad);
        outer.addData(inner.resultView());
        std::memcpy(round.data(), outer.resultView().data(), digestLength);
    };
    hmac(salt + QByteArray::fromRawData("\0\0\0\1", 4)); // the block's number, big-endian
    std::array<quint64, words> derived = round;
    quint64 *const folded = derived.data();
    const quint64 *const next = round.data();
    const QByteArrayView roundBytes(reinterpret_cast<const char *>(next), digestLength);
    for (int i = 1; i < iterations; ++i) {
        hmac(roundBytes);
        for (int w = 0; w < words; ++w)
            folded[w] ^= next[w];
    }
    return QByteArray(reinterpret_cast<const char *>(folded), digestLength);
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
