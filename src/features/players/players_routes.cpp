#include "features/players/players_routes.h"

#include "features/players/presentation/users_directory_screen.h"

namespace kelza {

QList<ScreenRoute> playersRoutes()
{
    const auto userId = [](const RouterState &state) {
        return QVariantMap{{QStringLiteral("userId"), route_arguments::id(state)}};
    };
    return {
        screenRoute<UsersDirectoryScreen>(QStringLiteral("/users")),
        placeholderRoute(QStringLiteral("/users/:id"), QStringLiteral("PlayerProfileScreen"), userId),
        placeholderRoute(QStringLiteral("/users/:id/career"), QStringLiteral("CareerScreen"), userId),
        placeholderRoute(QStringLiteral("/career"), QStringLiteral("CareerScreen"),
                         [](const RouterState &) {
                             return QVariantMap{{QStringLiteral("userId"), QVariant()}};
                         }),
        placeholderRoute(QStringLiteral("/card"), QStringLiteral("MembershipCardScreen")),
    };
}

} // namespace kelza
