/*
 * Holds the calendar's filter as a value and derives the server request from it. A change goes
 * through copyWith(), which returns a new filter; CalendarRequest::of() then widens the month to
 * whole weeks and drops the ids outside the chosen scope.
 */
#include "features/calendar/application/calendar_filter.h"

namespace kelza {

CalendarFilter CalendarFilter::initial(const QDate &today)
{
    CalendarFilter filter;
    filter.month = QDate(today.year(), today.month(), 1);
    return filter;
}

CalendarFilter CalendarFilter::copyWith(const Changes &changes) const
{
    CalendarFilter next = *this;
    next.scope = changes.scope.value_or(scope);
    if (changes.teamId)
        next.teamId = changes.teamId;
    if (changes.competitionId)
        next.competitionId = changes.competitionId;
    next.search = changes.search.value_or(search);
    next.month = changes.month.value_or(month);
    return next;
}

CalendarRequest CalendarRequest::of(const CalendarFilter &filter)
{
    const QDate first(filter.month.year(), filter.month.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    CalendarRequest request;
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday). For February 2024, the 1st is a Thursday
    // (4), so from moves back 3 days to 29 January; the 29th is also a Thursday, so to moves on 3
    // days to 3 March.
    request.from = first.addDays(1 - first.dayOfWeek());
    request.to = last.addDays(7 - last.dayOfWeek());
    if (filter.scope == CalendarScope::team)
        request.teamId = filter.teamId;
    if (filter.scope == CalendarScope::competition)
        request.competitionId = filter.competitionId;
    request.search = filter.search;
    return request;
}

} // namespace kelza
