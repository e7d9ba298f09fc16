#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelza {

// What the calendar is restricted to.
enum class CalendarScope { global, team, competition };

// What the calendar shows: a month, a scope with its chosen team and competition, and a
// search text. Replaced as a whole on every change, and never compared: setting a filter
// equal to the current one still fetches again. A team or competition id stays when the
// scope changes; it is sent only while its scope is chosen.
struct CalendarFilter
{
    CalendarScope scope = CalendarScope::global;
    std::optional<qint64> teamId;
    std::optional<qint64> competitionId;
    // "" when there is no search.
    QString search;
    // The 1st of the month shown (a day, so no time zone moves it).
    QDate month;

    // What copyWith replaces; an absent value keeps the current one (so an id, once
    // chosen, can be replaced but not cleared).
    struct Changes
    {
        std::optional<CalendarScope> scope;
        std::optional<qint64> teamId;
        std::optional<qint64> competitionId;
        std::optional<QString> search;
        std::optional<QDate> month;
    };

    // The month of `today`, everything else at its start.
    static CalendarFilter initial(const QDate &today);

    CalendarFilter copyWith(const Changes &changes) const;
};

// The request of one filter: whole Monday-to-Sunday weeks around the month, the team id
// only in the team scope, the competition id only in the competition scope.
struct CalendarRequest
{
    // The Monday on or before the 1st, the Sunday on or after the last day.
    QDate from;
    QDate to;
    std::optional<qint64> teamId;
    std::optional<qint64> competitionId;
    QString search;

    static CalendarRequest of(const CalendarFilter &filter);
};

} // namespace kelza
