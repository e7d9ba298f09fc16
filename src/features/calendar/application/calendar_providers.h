#pragma once

#include "features/calendar/application/calendar_filter.h"
#include "features/calendar/data/calendar_repository.h"
#include "platform/providers/providers.h"

#include <memory>

namespace kelza {

// The calendar repository of the run.
extern const Provider<std::shared_ptr<CalendarRepository>> calendarRepositoryProvider;

// The filter the calendar screen edits; starts at the current month (local time) each
// time the calendar opens.
extern const StateProvider<CalendarFilter> calendarFilterProvider;

// The matches and activities of the weeks the filter's month covers, fetched again for
// every new filter (keeping the previous data while the request runs).
extern const FutureProvider<CalendarData> calendarDataProvider;

} // namespace kelza
