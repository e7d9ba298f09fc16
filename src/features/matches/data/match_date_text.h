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

// The date texts of the match widgets, kept with the data so that data code (the photos'
// age) can use them too.
namespace kelza::match_widgets {

// The short French date of an API date or date-time, with fixed French names (not the
// system's locale): "lun. 6 janv. 2025", or "6 janv. 2025" without `withDay`. The parts are
// those written: a zone designator is not converted. "—" for none or an empty text; a text
// that is no date comes back unchanged.
QString formatDateFr(const std::optional<QString> &text, bool withDay = true);

} // namespace kelza::match_widgets
