#include "features/players/players_routes.h"

namespace kelza {

QList<ScreenRoute> playersRoutes()
{
    const auto userId = [](const RouterState &state) {
        return QVariantMap{{QStringLiteral("userId"), route_arguments::id(state)}};
    };
    return {
        placeholderRoute(QStringLiteral("/users"), QStringLiteral("UsersDirectoryScreen")),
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
