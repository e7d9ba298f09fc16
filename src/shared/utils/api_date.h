#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kelza {

// Reads the server's ISO-8601 dates ("2026-03-01", "2026-03-01T10:30:00Z",
// "2026-03-01 10:30:00.123+02:00"). A value with "Z" or an offset is an instant and
// comes back in local time; a value without one is taken as local time unchanged.
// Null, empty or unreadable text gives none.
std::optional<QDateTime> parseApiDate(const QString &text);

} // namespace kelza
