#include "features/players/players_routes.h"

#include "features/players/presentation/player_profile_screen.h"
#include "features/players/presentation/users_directory_screen.h"

namespace kelza {

QList<ScreenRoute> playersRoutes()
{
    const auto userId = [](const RouterState &state) {
        return QVariantMap{{QStringLiteral("userId"), route_arguments::id(state)}};
    };
    return {
        screenRoute<UsersDirectoryScreen>(QStringLiteral("/users")),
        {QStringLiteral("/users/:id"),
         [](ProviderContainer &container, const RouterState &state) -> QWidget * {
             return new PlayerProfileScreen(container, state.intParameter(QStringLiteral("id")));
         }},
        placeholderRoute(QStringLiteral("/users/:id/career"), QStringLiteral("CareerScreen"), userId),
        placeholderRoute(QStringLiteral("/career"), QStringLiteral("CareerScreen"),
                         [](const RouterState &) {
                             return QVariantMap{{QStringLiteral("userId"), QVariant()}};
                         }),
        placeholderRoute(QStringLiteral("/card"), QStringLiteral("MembershipCardScreen")),
    };
}

} // namespace kelza
