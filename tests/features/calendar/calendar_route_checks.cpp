/*
 * Supplies the calendar's route checks, pairing the path /calendar with CalendarScreen.
 */
#include "features/calendar/presentation/calendar_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> calendarRouteChecks()
{
    return {
        opens<CalendarScreen>("/calendar"),
    };
}

} // namespace kelza::test
