/*
 * Maps each path to the screen it opens. The contact route has its own builder because its screen
 * also takes a value from the path: whatever stands in place of ":type" is passed to the
 * constructor, while the other screens go through the screenRoute template.
 */
#include "features/profile_settings/profile_settings_routes.h"

#include "features/profile_settings/presentation/change_password_screen.h"
#include "features/profile_settings/presentation/contact_change_screen.h"
#include "features/profile_settings/presentation/profile_screen.h"
#include "features/profile_settings/presentation/settings_screen.h"

namespace kelza {

QList<ScreenRoute> profileSettingsRoutes()
{
    return {
        screenRoute<ProfileScreen>(QStringLiteral("/profile")),
        screenRoute<SettingsScreen>(QStringLiteral("/settings")),
        screenRoute<ChangePasswordScreen>(QStringLiteral("/settings/password")),
        {QStringLiteral("/settings/contact/:type"),
         [](ProviderContainer &container, const RouterState &state) -> QWidget * {
             return new ContactChangeScreen(container, state.parameter(QStringLiteral("type")));
         }},
    };
}

} // namespace kelza
