#pragma once

#include "platform/providers/provider.h"

#include <memory>

namespace kelza {

class ReachabilityMonitor;

// The one reachability monitor of the run; tests override it with one they drive.
extern const Provider<std::shared_ptr<ReachabilityMonitor>> reachabilityMonitorProvider;

} // namespace kelza
