#include "features/profile_settings/profile_settings_routes.h"

namespace kelza {

QList<ScreenRoute> profileSettingsRoutes()
{
    return {
        placeholderRoute(QStringLiteral("/profile"), QStringLiteral("ProfileScreen")),
        placeholderRoute(QStringLiteral("/settings"), QStringLiteral("SettingsScreen")),
        placeholderRoute(QStringLiteral("/settings/password"), QStringLiteral("ChangePasswordScreen")),
        placeholderRoute(QStringLiteral("/settings/contact/:type"), QStringLiteral("ContactChangeScreen"),
                         [](const RouterState &state) {
                             const bool email = state.parameter(QStringLiteral("type")) == u"email";
                             return QVariantMap{{QStringLiteral("contactType"),
                                                 email ? QStringLiteral("email") : QStringLiteral("telephone")}};
                         }),
    };
}

} // namespace kelza
