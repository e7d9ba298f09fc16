#include "idempotency_keys.h"

#include "record_store.h"

#include <QCryptographicHash>

namespace kelza::devserver {

namespace {

const QString table = QStringLiteral("idempotency_keys");

QString keyOf(const HttpRequest &request)
{
    return QString::fromLatin1(request.header("idempotency-key"));
}

bool isWellFormed(const QString &key)
{
    if (key.isEmpty() || key.size() > IdempotencyKeys::longestKey)
        return false;
    return std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

// What makes two requests the same one: method, path, query and body.
QString fingerprint(const HttpRequest &request, const QString &apiPath)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(request.method + ' ' + apiPath.toUtf8() + '?' + request.query.toString(QUrl::FullyEncoded).toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(request.body);
    return QString::fromLatin1(hash.result().toHex());
}

bool isFinal(int status)
{
    return status < 500 && status != 401 && status != 429;
}

} // namespace

bool IdempotencyKeys::carriesKey(const HttpRequest &request)
{
    return request.hasHeader("idempotency-key");
}

std::optional<QJsonObject> IdempotencyKeys::find(const QString &key, qint64 userId) const
{
    return m_context.store.findFirst(table, [this, &key, userId](const QJsonObject &row) {
        return row.value(QStringLiteral("user_id")).toInteger() == userId &&
            row.value(QStringLiteral("key")).toString() == key &&
            !m_context.isOlderThan(row.value(QStringLiteral("created_at")), lifetimeSeconds);
    });
}

std::optional<HttpResponse> IdempotencyKeys::recall(const HttpRequest &request, const QString &apiPath,
                                                    qint64 userId) const
{
    const QString key = keyOf(request);
    if (!isWellFormed(key)) {
        return HttpResponse::message(
            400, QStringLiteral("En-tête Idempotency-Key invalide (1 à 255 caractères ASCII visibles)."));
    }
    const auto kept = find(key, userId);
    if (!kept)
        return std::nullopt;
    if (kept->value(QStringLiteral("fingerprint")).toString() != fingerprint(request, apiPath)) {
        return HttpResponse::message(422,
                                     QStringLiteral("Cette clé d'idempotence a déjà servi pour une autre requête."));
    }
    return HttpResponse{kept->value(QStringLiteral("status")).toInt(),
                        kept->value(QStringLiteral("content_type")).toString().toLatin1(),
                        kept->value(QStringLiteral("body")).toString().toUtf8()};
}

void IdempotencyKeys::remember(const HttpRequest &request, const QString &apiPath, qint64 userId,
                               const HttpResponse &response)
{
    if (!isFinal(response.status))
        return;
    m_context.store.insert(table,
                           {{QStringLiteral("user_id"), userId},
                            {QStringLiteral("key"), keyOf(request)},
                            {QStringLiteral("fingerprint"), fingerprint(request, apiPath)},
                            {QStringLiteral("status"), response.status},
                            {QStringLiteral("content_type"), QString::fromLatin1(response.contentType)},
                            {QStringLiteral("body"), QString::fromUtf8(response.body)},
                            {QStringLiteral("created_at"), m_context.nowText()}});
}

void IdempotencyKeys::purge()
{
    m_context.store.removeIf(table, [this](const QJsonObject &row) {
        return m_context.isOlderThan(row.value(QStringLiteral("created_at")), lifetimeSeconds);
    });
}

} // namespace kelza::devserver
