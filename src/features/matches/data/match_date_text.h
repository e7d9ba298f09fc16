#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace kelza {

// A date or date-time of the API as written: "2025-01-06", "2025-08-15 18:00:00",
// "2025-08-15T18:00:00.000Z", "2025-08-15T18:00+02:00". A text with no zone designator is
// local time.
struct WrittenDateTime
{
    QDate date;
    QTime time;
    // The zone designator's offset from UTC; none without one.
    std::optional<int> offsetSeconds;

    // None for a text that does not read as such (a date that does not exist included).
    static std::optional<WrittenDateTime> parse(const QString &text);
    // The instant it names.
    QDateTime instant() const;
};

} // namespace kelza

// The date and time texts of the match widgets, kept with the data so that data code (the
// photos' age) can use them too.
namespace kelza::match_widgets {

// The API text of a calendar date, "YYYY-MM-DD": the year padded to 4 digits, month and day
// to 2 ("2025-01-06", "0025-03-01").
QString apiDate(const QDate &date);

// The API text of a time of day, "HH:MM" ("09:05"); seconds are left out.
QString apiTime(const QTime &time);

// The calendar date of a stored API date or date-time text; none for none, an empty text or
// a text that is no date.
std::optional<QDate> storedDate(const std::optional<QString> &text);

// The time of day of a stored API time text: the hour before the first colon and the minute
// after it (each 0 when it is no integer; seconds left out); none for none, a text without a
// colon, or an hour and minute that name no time of day.
std::optional<QTime> storedTime(const std::optional<QString> &text);

// The short French date of an API date or date-time, with fixed French names (not the
// system's locale): "lun. 6 janv. 2025", or "6 janv. 2025" without `withDay`. The parts are
// those written: a zone designator is not converted. "—" for none or an empty text; a text
// that is no date comes back unchanged.
QString formatDateFr(const std::optional<QString> &text, bool withDay = true);

// "HH:MM" of an API time text: the part before the first colon padded with a leading zero
// to 2 characters, then the part up to the second colon as written ("9:30" gives "09:30",
// "14:30:00" gives "14:30", "9:5" gives "09:5"). "" for none or an empty text; a text
// without a colon comes back unchanged.
QString formatTimeFr(const std::optional<QString> &text);

// The date with its weekday, then " à " and the time when there is one:
// "lun. 6 janv. 2025 à 14:30", or "lun. 6 janv. 2025" alone.
QString formatDateTimeFr(const std::optional<QString> &date, const std::optional<QString> &time);

} // namespace kelza::match_widgets
