#pragma once

#include "platform/providers/provider.h"
#include "platform/system/clock.h"

#include <memory>

namespace kelza {

// The clock of the run (tests override it with a virtual one).
inline const Provider<std::shared_ptr<const Clock>> clockProvider{
    [](Ref &) -> std::shared_ptr<const Clock> { return std::make_shared<SystemClock>(); }};

} // namespace kelza
