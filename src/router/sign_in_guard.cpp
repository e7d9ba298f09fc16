/*
 * Chooses a redirect from the sign-in status and the path alone, keeping no state.
 */
#include "router/sign_in_guard.h"

#include "shared/paths/auth_paths.h"
#include "shared/paths/news_paths.h"

namespace kelza {

bool isSignInPage(const RouterState &state)
{
    return state.path == auth_paths::login() || state.path == auth_paths::registration() ||
        state.path == auth_paths::forgotPassword();
}

std::optional<QString> signInRedirect(SignInStatus status, const RouterState &state)
{
    if (status == SignInStatus::unknown)
        return std::nullopt;
    const bool signInPage = isSignInPage(state);
    // The login page is itself a sign-in page, so running the guard again after this redirect
    // gives none.
    if (status != SignInStatus::signedIn && !signInPage)
        return auth_paths::login();
    if (status == SignInStatus::signedIn && signInPage)
        return news_paths::feed();
    return std::nullopt;
}

} // namespace kelza
