#include "text_limits.h"

#include "body_texts.h"

#include <QHash>

namespace kelza::devserver {

namespace {

constexpr qsizetype otherTextLimit = 1000;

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
        // A news post is an HTML fragment: the default would cut an article.
        {QStringLiteral("contenu"), 20000},
    };
    return limits.value(field, otherTextLimit);
}

std::optional<HttpResponse> refuseLongTexts(const QJsonObject &body)
{
    return refuseTexts(body, [](const QString &field, const QString &text) -> std::optional<QString> {
        const qsizetype limit = textLimit(field);
        if (text.size() <= limit)
            return std::nullopt;
        return QStringLiteral("Ce champ ne doit pas dépasser %1 caractères.").arg(limit);
    });
}

} // namespace kelza::devserver
