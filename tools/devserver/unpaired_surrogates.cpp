#include "unpaired_surrogates.h"

#include <QJsonArray>

namespace kelza::devserver {

namespace {

void checkSurrogates(const QString &field, const QJsonValue &value, QList<FieldRefusal> &refusals);

void checkSurrogatesOf(const QJsonObject &object, QList<FieldRefusal> &refusals)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (holdsUnpairedSurrogate(it.key()))
            checkSurrogates(it.key(), QJsonValue(it.key()), refusals);
        checkSurrogates(it.key(), it.value(), refusals);
    }
}

void checkSurrogates(const QString &field, const QJsonValue &value, QList<FieldRefusal> &refusals)
{
    if (value.isString()) {
        if (!holdsUnpairedSurrogate(value.toString()))
            return;
        const FieldRefusal refusal(field, QStringLiteral("Ce champ contient un caractère invalide."));
        // A field refused once (the items of one list) is named once.
        if (!refusals.contains(refusal))
            refusals.append(refusal);
    } else if (value.isObject()) {
        checkSurrogatesOf(value.toObject(), refusals);
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            checkSurrogates(field, item, refusals);
    }
}

} // namespace

bool holdsUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isLowSurrogate())
            return true;
        if (!unit.isHighSurrogate())
            continue;
        if (i + 1 == text.size() || !text[i + 1].isLowSurrogate())
            return true;
        ++i;
    }
    return false;
}

std::optional<HttpResponse> refuseUnpairedSurrogates(const QJsonObject &body)
{
    QList<FieldRefusal> refusals;
    checkSurrogatesOf(body, refusals);
    if (refusals.isEmpty())
        return std::nullopt;
    return HttpResponse::validation(refusals);
}

} // namespace kelza::devserver
