#include "features/home/home_routes.h"

#include "features/home/presentation/more_menu_screen.h"

namespace kelza {

QList<ScreenRoute> homeRoutes()
{
    return {screenRoute<MoreMenuScreen>(QStringLiteral("/more"))};
}

} // namespace kelza
