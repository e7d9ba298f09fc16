#pragma once

#include "features/auth/application/auth_providers.h"
#include "platform/providers/provider.h"
#include "platform/routing/router.h"
#include "router/router_refresh_signal.h"
#include "router/sign_in_guard.h"

#include <functional>
#include <memory>

namespace kelza {

class ProviderContainer;

// The application's routes: the three sign-in pages, then the shell (the application shell
// around its pages) with the main list, peopleRoutes, competitionRoutes and activityRoutes;
// guarded by the sign-in state that `signInStatus` reads when asked, and refreshed by
// `refresh`. The screens are built over `container`, which outlives the router.
RouterConfig appRouterConfig(ProviderContainer &container, std::function<SignInStatus()> signInStatus,
                             Listenable *refresh);

SignInStatus signInStatusOf(const AuthStatePtr &state);

// Notifies on every change of the sign-in state. Watches the sign-in notifier object, not its
// state: built again only when the notifier itself is replaced.
extern const Provider<std::shared_ptr<RouterRefreshSignal>> routerRefreshProvider;

// The application's router; its guard reads the sign-in state when it runs. Escape and
// Alt+Left close its top-most page.
std::shared_ptr<Router> makeAppRouter(Ref &ref);

extern const Provider<std::shared_ptr<Router>> appRouterProvider;

// Makes the application's router the one screens navigate with (routerProvider); before the
// container's first read of it.
void useAppRouter(ProviderContainer &container);

} // namespace kelza
