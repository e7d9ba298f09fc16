#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace kelza {

namespace ui {
class TextField;
}

// A field of a form with its check: the message to show for a text, or an empty text
// when the text is valid.
struct FieldRule
{
    ui::TextField *field;
    std::function<QString(const QString &text)> check;
};

// Checks every field and shows each one's message (clearing those now valid); true when
// all of them are valid. Forms call it when their action runs, never while the user types.
bool validateFields(const QList<FieldRule> &rules);

namespace field_checks {

// "Champ requis" when the text is empty once trimmed.
QString requiredTrimmed(const QString &text);
// "Champ requis" when the text is empty (blanks count as a value).
QString required(const QString &text);
// "6 caractères minimum" below six characters, blanks included.
QString minimumSix(const QString &text);

} // namespace field_checks

} // namespace kelza
