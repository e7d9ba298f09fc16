#pragma once

#include "features/auth/application/auth_providers.h"
#include "platform/providers/provider.h"
#include "platform/routing/router.h"
#include "router/router_refresh_signal.h"
#include "router/sign_in_guard.h"

#include <functional>
#include <memory>

namespace kelza {

// The pages of the shell before the three named lists, built with each router.
QList<Route> mainRoutes();

// The application's routes: the three sign-in pages, then the shell with the main list,
// peopleRoutes, competitionRoutes and activityRoutes; guarded by the sign-in state that
// `signInStatus` reads when asked, and refreshed by `refresh`. The pages reach the
// application's services through `container`, which outlives the router.
RouterConfig appRouterConfig(ProviderContainer &container, std::function<SignInStatus()> signInStatus,
                             Listenable *refresh);

SignInStatus signInStatusOf(const AuthStatePtr &state);

// Notifies on every change of the sign-in state. Watches the sign-in notifier object, not its
// state: built again only when the notifier itself is replaced.
inline const Provider<std::shared_ptr<RouterRefreshSignal>> routerRefreshProvider{[](Ref &ref) {
    return std::make_shared<RouterRefreshSignal>(ref.watch(authNotifierProvider.notifier())->changes());
}};

// The application's router; its guard reads the sign-in state when it runs.
std::shared_ptr<Router> makeAppRouter(Ref &ref);

inline const Provider<std::shared_ptr<Router>> appRouterProvider{&makeAppRouter};

} // namespace kelza
