#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <optional>

namespace kelza {

// The ISO-8601 text of a date-time: "2024-03-05T14:07:09.120" for a local time,
// "2024-03-05T14:07:09.120Z" for a time in UTC. The year has 4 digits (a sign and 6
// digits outside 0..9999); milliseconds are always written. A QDateTime carries no
// microseconds, so the 3 further digits written for non-zero microseconds never appear.
// A time with another offset or zone is written as its UTC instant, with "Z".
QString isoDateTimeText(const QDateTime &dateTime);

// Reads "2024-03-05", "2024-03-05 14:07", "2024-03-05T14:07:09.120456Z",
// "20240305T140709+01:00" and the like. A text with "Z" or an offset gives a UTC time,
// one without a local time. Fractions beyond milliseconds are dropped (truncated). None
// for text of another shape or a date or time that does not exist.
std::optional<QDateTime> parseIsoDateTime(QStringView text);
// The same for UTF-8 text (a JSON string as decoded); a server time is read without a
// UTF-16 copy.
std::optional<QDateTime> parseIsoDateTime(QUtf8StringView text);

} // namespace kelza
