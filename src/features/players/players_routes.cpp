#include "features/players/players_routes.h"

#include "features/players/presentation/career_screen.h"
#include "features/players/presentation/membership_card_screen.h"
#include "features/players/presentation/player_profile_screen.h"
#include "features/players/presentation/users_directory_screen.h"

namespace kelza {

QList<ScreenRoute> playersRoutes()
{
    return {
        screenRoute<UsersDirectoryScreen>(QStringLiteral("/users")),
        {QStringLiteral("/users/:id"),
         [](ProviderContainer &container, const RouterState &state) -> QWidget * {
             return new PlayerProfileScreen(container, state.intParameter(QStringLiteral("id")));
         }},
        {QStringLiteral("/users/:id/career"),
         [](ProviderContainer &container, const RouterState &state) {
             return new CareerScreen(container, state.intParameter(QStringLiteral("id")));
         }},
        {QStringLiteral("/career"),
         [](ProviderContainer &container, const RouterState &) { return new CareerScreen(container, std::nullopt); }},
        screenRoute<MembershipCardScreen>(QStringLiteral("/card")),
    };
}

} // namespace kelza
