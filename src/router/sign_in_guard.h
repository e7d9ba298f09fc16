#pragma once

#include "platform/routing/router_state.h"

#include <optional>

namespace kelza {

enum class SignInStatus { unknown, signedIn, signedOut };

// "/login", "/register" and "/forgot-password", whatever the query string.
bool isSignInPage(const RouterState &state);

// Nothing is redirected while the sign-in is unknown; a visitor goes to "/login" unless on a
// sign-in page; a signed-in user on a sign-in page goes to "/".
std::optional<QString> signInRedirect(SignInStatus status, const RouterState &state);

} // namespace kelza
