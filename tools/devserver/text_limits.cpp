#include "text_limits.h"

#include <QHash>
#include <QJsonArray>

namespace kelza::devserver {

namespace {

constexpr qsizetype otherTextLimit = 1000;

std::optional<HttpResponse> check(const QString &field, const QJsonValue &value);

std::optional<HttpResponse> checkObject(const QJsonObject &object)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (auto refusal = check(it.key(), it.value()))
            return refusal;
    }
    return std::nullopt;
}

std::optional<HttpResponse> check(const QString &field, const QJsonValue &value)
{
    if (value.isString()) {
        const qsizetype limit = textLimit(field);
        if (value.toString().size() <= limit)
            return std::nullopt;
        return HttpResponse::validation(field,
                                        QStringLiteral("Ce champ ne doit pas dépasser %1 caractères.").arg(limit));
    }
    if (value.isObject())
        return checkObject(value.toObject());
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) {
            if (auto refusal = check(field, item))
                return refusal;
        }
    }
    return std::nullopt;
}

} // namespace

qsizetype textLimit(const QString &field)
{
    static const QHash<QString, qsizetype> limits = {
        {QStringLiteral("nom"), 100},
        {QStringLiteral("prenoms"), 150},
        {QStringLiteral("lieu"), 150},
        {QStringLiteral("email"), 254},
        {QStringLiteral("EmailOuTelephone"), 254},
        {QStringLiteral("email_ou_telephone"), 254},
        {QStringLiteral("new_value"), 254},
        {QStringLiteral("telephone"), 32},
        {QStringLiteral("pass"), 128},
        {QStringLiteral("current_password"), 128},
        {QStringLiteral("new_password"), 128},
        {QStringLiteral("otp"), 16},
        {QStringLiteral("type"), 32},
    };
    return limits.value(field, otherTextLimit);
}

std::optional<HttpResponse> refuseLongTexts(const QJsonObject &body)
{
    return checkObject(body);
}

} // namespace kelza::devserver
