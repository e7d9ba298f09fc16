#include "text_limits.h"

#include <QHash>
#include <QJsonArray>

namespace kelza::devserver {

namespace {

constexpr qsizetype otherTextLimit = 1000;

void check(const QString &field, const QJsonValue &value, QList<FieldRefusal> &refusals);

void checkObject(const QJsonObject &object, QList<FieldRefusal> &refusals)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        check(it.key(), it.value(), refusals);
}

void check(const QString &field, const QJsonValue &value, QList<FieldRefusal> &refusals)
{
    if (value.isString()) {
        const qsizetype limit = textLimit(field);
        if (value.toString().size() <= limit)
            return;
        const QString text = QStringLiteral("Ce champ ne doit pas dépasser %1 caractères.").arg(limit);
        // A field refused once (the items of one list) is named once.
        if (!refusals.contains(FieldRefusal(field, text)))
            refusals.append({field, text});
    } else if (value.isObject()) {
        checkObject(value.toObject(), refusals);
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            check(field, item, refusals);
    }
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
        // A news post is an HTML fragment: the default would cut an article.
        {QStringLiteral("contenu"), 20000},
    };
    return limits.value(field, otherTextLimit);
}

std::optional<HttpResponse> refuseLongTexts(const QJsonObject &body)
{
    QList<FieldRefusal> refusals;
    checkObject(body, refusals);
    if (refusals.isEmpty())
        return std::nullopt;
    return HttpResponse::validation(refusals);
}

} // namespace kelza::devserver
