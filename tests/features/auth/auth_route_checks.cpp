#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "support/route_checks.h"

namespace kelza::test {

QList<RouteCheck> authRouteChecks()
{
    return {
        opens<LoginScreen>("/login"),
        opens<RegisterScreen>("/register"),
        opens<ForgotPasswordScreen>("/forgot-password"),
    };
}

} // namespace kelza::test
