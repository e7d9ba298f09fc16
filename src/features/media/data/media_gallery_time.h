#pragma once

#include <QString>

#include <optional>

namespace kelza {
class Clock;
}

// The age of a photo, as the match photo gallery shows it.
namespace kelza::media_gallery {

// The French age of an API date-time at the clock's "now": "" when it does not read; under
// a minute (a future date included) "à l'instant"; then "il y a 5 min", "il y a 3 h",
// "il y a 12 j"; from 30 days the short date without weekday ("6 janv. 2025").
QString timeAgo(const std::optional<QString> &text, const Clock &clock);

} // namespace kelza::media_gallery
