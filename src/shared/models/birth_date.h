#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kelza {

// The calendar date of a birth date text (an ISO-8601 date or date-time). A value with
// "Z" or an offset is an instant and counts by its universal date; otherwise the date
// as written. None for an empty or unreadable text.
std::optional<QDate> parseBirthDate(const QString &text);

// Whole years from `birth` to `today`; the new year counts on the birthday itself.
// Negative when `birth` is after `today`.
int wholeYearsBetween(QDate birth, QDate today);

} // namespace kelza
