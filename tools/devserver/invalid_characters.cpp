#include "invalid_characters.h"

#include "body_texts.h"

namespace kelza::devserver {

namespace {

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
    return refuseTexts(
        body,
        [](const QString &, const QString &text) -> std::optional<QString> {
            if (!holdsInvalidCharacter(text))
                return std::nullopt;
            return QStringLiteral("Ce champ contient un caractère invalide.");
        },
        KeysChecked::yes);
}

} // namespace kelza::devserver
