#pragma once

#include "platform/providers/state_notifier_provider.h"

namespace kelza::ui {

// How many times the server answered again after the client found it unreachable or failing.
// The application counts them; a list whose load failed loads again at each one
// (ListTemplate::followServerReturns), and an error panel runs its retry (ErrorState), so that
// no error stays on screen once the server is back.
extern const StateProvider<int> serverReturnsProvider;

} // namespace kelza::ui
