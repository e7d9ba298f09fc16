#pragma once

#include "shared/utils/api_date.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace kelza {

// "samedi 1 mars 2026"; "" when the text is no date.
QString formatLongDate(const QString &text);

// "Aujourd'hui", "Hier", or the French weekday, day and month ("lundi 2 mars"),
// counted in calendar days against the local date of `now`.
QString dayLabel(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());

// "09:05": the 24-hour clock time of the value as it is.
QString formatHour(const QDateTime &date);

namespace social_utils {

// The French age of a date against `now`: "à l'instant", "il y a 5 min", "il y a 3 h",
// "il y a 2 j", "il y a 1 sem.", "il y a 4 mois", "il y a 1 an(s)"; "" when the text is no date.
QString timeAgo(const QString &text, const QDateTime &now = QDateTime::currentDateTime());

} // namespace social_utils
} // namespace kelza
