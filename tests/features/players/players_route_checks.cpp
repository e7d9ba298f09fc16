/*
 * Lists the player routes and the screen type each one must open; the career of a given user and
 * the bare career path both lead to the same type.
 */
#include "features/players/presentation/career_screen.h"
#include "features/players/presentation/membership_card_screen.h"
#include "features/players/presentation/player_profile_screen.h"
#include "features/players/presentation/users_directory_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> playersRouteChecks()
{
    return {
        opens<UsersDirectoryScreen>("/users"),  opens<PlayerProfileScreen>("/users/7"),
        opens<CareerScreen>("/users/7/career"), opens<CareerScreen>("/career"),
        opens<MembershipCardScreen>("/card"),
    };
}

} // namespace kelza::test
