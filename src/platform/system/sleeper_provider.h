#pragma once

#include "platform/providers/provider.h"
#include "platform/system/sleeper.h"

#include <memory>

namespace kelza {

// The sleeper of the run: retries, debounces and polls wait through it (tests
// override it with a virtual one).
inline const Provider<std::shared_ptr<Sleeper>> sleeperProvider{
    [](Ref &) -> std::shared_ptr<Sleeper> { return std::make_shared<TimerSleeper>(); }};

} // namespace kelza
