#pragma once

#include <QString>

namespace kelza {

// The checks of the sign-in forms (ui::Form::Check): the message to show for a text, or an
// empty text when it is valid. Forms run them when they submit, never while the user types.
namespace field_checks {

// "Champ requis" when the text is empty once trimmed.
QString requiredTrimmed(const QString &text);
// "Champ requis" when the text is empty (blanks count as a value).
QString required(const QString &text);
// "6 caractères minimum" below six characters, blanks included.
QString minimumSix(const QString &text);

} // namespace field_checks

} // namespace kelza
