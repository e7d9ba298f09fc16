/*
 * Maps the path "/calendar" to CalendarScreen, as a list of one route.
 */
#include "features/calendar/calendar_routes.h"

#include "features/calendar/presentation/calendar_screen.h"

namespace kelza {

QList<ScreenRoute> calendarRoutes()
{
    return {screenRoute<CalendarScreen>(QStringLiteral("/calendar"))};
}

} // namespace kelza
