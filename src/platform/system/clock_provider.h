#pragma once

#include "platform/providers/provider.h"

#include <memory>

namespace kelza {

class Clock;

// The clock of the run (tests override it with a virtual one).
extern const Provider<std::shared_ptr<const Clock>> clockProvider;

} // namespace kelza
