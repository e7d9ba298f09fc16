#pragma once

#include <QString>

namespace kelza {

// Whether a telephone number as typed may be sent: at least 8 decimal digits, whatever
// else is written around them ("+225 07 07 07 07 07", "0707-0707").
bool isValidTelephone(const QString &value);

// What a field says of a number that may not be sent.
inline const QString invalidTelephoneMessage = QStringLiteral("Numéro de téléphone invalide.");

} // namespace kelza
