#include "router/app_shell_route.h"

#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/more_menu_screen.h"
#include "router/app_router.h"

namespace kelza {

void useAppShell(RouterConfig &config, ProviderContainer &container)
{
    const RouterAccess router = [&container]() -> Router & { return *container.read(appRouterProvider); };
    for (RouteEntry &entry : config.routes) {
        auto *shell = std::get_if<ShellRoute>(&entry);
        if (!shell)
            continue;
        shell->builder = [&container, router](const RouterState &state, QWidget *navigator) -> QWidget * {
            return new AppShell(container, router, state.path, navigator);
        };
        shell->update = [](QWidget *frame, const RouterState &state) {
            static_cast<AppShell *>(frame)->setLocation(state.path);
        };
        for (Route &route : shell->routes) {
            if (route.path == u"/more")
                route.builder = [&container, router](const RouterState &) -> QWidget * {
                    return new MoreMenuScreen(container, router);
                };
        }
    }
}

} // namespace kelza
