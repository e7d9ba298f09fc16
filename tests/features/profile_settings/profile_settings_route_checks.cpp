/*
 * Pairs the profile and settings paths with the screen type each must open, as a list for a caller
 * to run. Both contact paths open the same type, so the type alone cannot show which case was
 * chosen; a predicate on the opened screen tells them apart.
 */
#include "features/profile_settings/presentation/change_password_screen.h"
#include "features/profile_settings/presentation/contact_change_screen.h"
#include "features/profile_settings/presentation/profile_screen.h"
#include "features/profile_settings/presentation/settings_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

namespace {

bool changesEmail(const ContactChangeScreen &screen)
{
    return screen.isEmail();
}

// Exact negation of changesEmail: a screen satisfies one of the two.
bool changesTelephone(const ContactChangeScreen &screen)
{
    return !screen.isEmail();
}

} // namespace

QList<RouteCheck> profileSettingsRouteChecks()
{
    return {
        opens<ProfileScreen>("/profile"),
        opens<SettingsScreen>("/settings"),
        opens<ChangePasswordScreen>("/settings/password"),
        opensWhere<ContactChangeScreen>("/settings/contact/email", changesEmail),
        // Only "email", in that case, changes the e-mail address; any other type the telephone.
        opensWhere<ContactChangeScreen>("/settings/contact/EMAIL", changesTelephone),
        opensWhere<ContactChangeScreen>("/settings/contact/telephone", changesTelephone),
    };
}

} // namespace kelza::test
