#include "features/auth/auth_routes.h"

#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"

namespace kelza {

QList<ScreenRoute> authRoutes()
{
    return {
        screenRoute<LoginScreen>(QStringLiteral("/login")),
        screenRoute<RegisterScreen>(QStringLiteral("/register")),
        screenRoute<ForgotPasswordScreen>(QStringLiteral("/forgot-password")),
    };
}

} // namespace kelza
