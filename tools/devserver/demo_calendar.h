#pragma once

#include "server_context.h"

namespace kelza::devserver::demo_calendar {

// The busy day of the demo calendar: the 10th of the current month.
constexpr int busyDay = 10;

// Adds what the calendar shows beyond the demo schedule, dated from the current month so
// that it always shows them: on its 10th, more events than a day cell holds (friendlies of
// the demo manager's seniors, with and without a time, a cancelled one of other teams, an
// activity of the seniors and a club meeting without team or time); and a match on the
// last day of the month before and an activity on the first day of the month after, which
// the grid's first and last weeks take in when they reach those days.
void addCalendarStates(ServerContext &context);

} // namespace kelza::devserver::demo_calendar
