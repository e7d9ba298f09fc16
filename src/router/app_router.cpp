#include "router/app_router.h"

#include "features/home/presentation/app_shell.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "router/route_lists.h"

namespace kelza {

namespace {

QList<Route> routesOver(const QList<ScreenRoute> &routes, ProviderContainer &container)
{
    QList<Route> bound;
    bound.reserve(routes.size());
    for (const ScreenRoute &route : routes)
        bound.append(routeOver(route, container));
    return bound;
}

ShellRoute shellRoute(ProviderContainer &container)
{
    ShellRoute shell;
    shell.builder = [&container](const RouterState &state, QWidget *navigator) -> QWidget * {
        return new AppShell(container, state.path, navigator);
    };
    shell.update = [](QWidget *frame, const RouterState &state) {
        static_cast<AppShell *>(frame)->setLocation(state.path);
    };
    shell.up = [](const QWidget *frame) { return static_cast<const AppShell *>(frame)->upLocation(); };
    shell.routes = routesOver(mainRoutes() + peopleRoutes() + competitionRoutes() + activityRoutes(), container);
    return shell;
}

} // namespace

RouterConfig appRouterConfig(ProviderContainer &container, std::function<SignInStatus()> signInStatus,
                             Listenable *refresh)
{
    RouterConfig config;
    for (const Route &route : routesOver(signInRoutes(), container))
        config.routes.append(route);
    config.routes.append(shellRoute(container));
    config.redirect = [signInStatus](const RouterState &state) { return signInRedirect(signInStatus(), state); };
    config.refreshListenable = refresh;
    return config;
}

SignInStatus signInStatusOf(const AuthStatePtr &state)
{
    if (isAuthUnknown(state))
        return SignInStatus::unknown;
    return signedInUser(state) ? SignInStatus::signedIn : SignInStatus::signedOut;
}

std::shared_ptr<Router> makeAppRouter(Ref &ref)
{
    const std::shared_ptr<RouterRefreshSignal> refresh = ref.watch(routerRefreshProvider);
    ProviderContainer &container = ref.container();
    auto router = std::make_shared<Router>(appRouterConfig(
        container, [&container] { return signInStatusOf(container.read(authNotifierProvider)); }, refresh.get()));
    installBackKeys(*router);
    return router;
}

void useAppRouter(ProviderContainer &container)
{
    container.overrideWith(routerProvider, [](Ref &ref) { return ref.watch(appRouterProvider); });
}

const Provider<std::shared_ptr<RouterRefreshSignal>> routerRefreshProvider{[](Ref &ref) {
    return std::make_shared<RouterRefreshSignal>(ref.watch(authNotifierProvider.notifier())->changes());
}};

const Provider<std::shared_ptr<Router>> appRouterProvider{&makeAppRouter};

} // namespace kelza
