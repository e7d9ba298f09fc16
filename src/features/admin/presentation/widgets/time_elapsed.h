#pragma once

#include <QString>

#include <optional>

// The French relative time of a server date-time, for the dashboard's lists:
//
//   timeElapsed(task.createdAt, *container.read(clockProvider));   // "Il y a 3 h"
namespace kelza {

class Clock;

// "—" for none, an empty or an unreadable text; "À l'instant" under a minute (or in the
// future); else "Il y a " with minutes (" min"), hours (" h"), days (" j", under 30), months of
// 30 days (" mois", under 365 days) or years of 365 days (" an", "s" from 2).
QString timeElapsed(const std::optional<QString> &text, const Clock &clock);

} // namespace kelza
