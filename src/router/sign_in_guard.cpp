#include "router/sign_in_guard.h"

namespace kelza {

bool isSignInPage(const RouterState &state)
{
    return state.path == u"/login" || state.path == u"/register" || state.path == u"/forgot-password";
}

std::optional<QString> signInRedirect(SignInStatus status, const RouterState &state)
{
    if (status == SignInStatus::unknown)
        return std::nullopt;
    const bool signInPage = isSignInPage(state);
    if (status != SignInStatus::signedIn && !signInPage)
        return QStringLiteral("/login");
    if (status == SignInStatus::signedIn && signInPage)
        return QStringLiteral("/");
    return std::nullopt;
}

} // namespace kelza
