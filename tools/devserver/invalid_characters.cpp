#include "invalid_characters.h"

#include <QJsonArray>

namespace kelza::devserver {

namespace {

void checkCharacters(const QString &field, const QJsonValue &value, QList<FieldRefusal> &refusals);

void checkCharactersOf(const QJsonObject &object, QList<FieldRefusal> &refusals)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (holdsInvalidCharacter(it.key()))
            checkCharacters(it.key(), QJsonValue(it.key()), refusals);
        checkCharacters(it.key(), it.value(), refusals);
    }
}

void checkCharacters(const QString &field, const QJsonValue &value, QList<FieldRefusal> &refusals)
{
    if (value.isString()) {
        if (!holdsInvalidCharacter(value.toString()))
            return;
        const FieldRefusal refusal(field, QStringLiteral("Ce champ contient un caractère invalide."));
        // A field refused once (the items of one list) is named once.
        if (!refusals.contains(refusal))
            refusals.append(refusal);
    } else if (value.isObject()) {
        checkCharactersOf(value.toObject(), refusals);
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            checkCharacters(field, item, refusals);
    }
}

bool isRefusedControl(char16_t unit)
{
    return unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r';
}

} // namespace

bool holdsInvalidCharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (isRefusedControl(unit.unicode()) || unit.isLowSurrogate())
            return true;
        if (!unit.isHighSurrogate())
            continue;
        if (i + 1 == text.size() || !text[i + 1].isLowSurrogate())
            return true;
        ++i;
    }
    return false;
}

std::optional<HttpResponse> refuseInvalidCharacters(const QJsonObject &body)
{
    QList<FieldRefusal> refusals;
    checkCharactersOf(body, refusals);
    if (refusals.isEmpty())
        return std::nullopt;
    return HttpResponse::validation(refusals);
}

} // namespace kelza::devserver
