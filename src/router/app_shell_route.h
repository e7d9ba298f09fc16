#pragma once

#include "platform/routing/router.h"

namespace kelza {

class ProviderContainer;

// Makes the shell route of `config` build the application shell around its pages, and
// "/more" the more menu, both over `container`; they reach the router through
// appRouterProvider when they navigate.
void useAppShell(RouterConfig &config, ProviderContainer &container);

} // namespace kelza
