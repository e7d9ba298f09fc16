#pragma once

#include "platform/providers/provider.h"

#include <memory>

namespace kelza {

class Sleeper;

// The sleeper of the run: retries, debounces and polls wait through it (tests
// override it with a virtual one).
extern const Provider<std::shared_ptr<Sleeper>> sleeperProvider;

} // namespace kelza
