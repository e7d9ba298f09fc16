#include "features/calendar/calendar_routes.h"

namespace kelza {

QList<ScreenRoute> calendarRoutes()
{
    return {placeholderRoute(QStringLiteral("/calendar"), QStringLiteral("CalendarScreen"))};
}

} // namespace kelza
