#pragma once

#include "platform/routing/router.h"
#include "router/sign_in_guard.h"

#include <functional>

namespace kelza {

// The pages of the shell before the three named lists, built with each router.
QList<Route> mainRoutes();

// The application's routes: the three sign-in pages, then the shell with the main list,
// peopleRoutes, competitionRoutes and activityRoutes; guarded by the sign-in state that
// `signInStatus` reads when asked, and refreshed by `refresh`.
RouterConfig appRouterConfig(std::function<SignInStatus()> signInStatus, Listenable *refresh);

} // namespace kelza
