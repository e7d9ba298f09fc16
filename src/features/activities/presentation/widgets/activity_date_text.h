#pragma once

#include <QString>

namespace kelza {

struct Activity;

namespace activity_date_text {

// The hours and minutes of an API time: the text itself under 5 characters, else its first 5.
QString hhmm(const QString &time);

// "Le " and the French long date of the activity's day, then " à " and the time when it has one
// ("Le samedi 7 mars 2026 à 17:30"); the long date is "" when the day cannot be read.
QString dateLine(const Activity &activity);

} // namespace activity_date_text
} // namespace kelza
