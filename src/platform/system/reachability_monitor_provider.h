#pragma once

#include "platform/providers/provider.h"
#include "platform/system/reachability_network_monitor.h"

#include <memory>

namespace kelza {

// The one reachability monitor of the run; tests override it with one they drive.
inline const Provider<std::shared_ptr<ReachabilityMonitor>> reachabilityMonitorProvider{
    [](Ref &) -> std::shared_ptr<ReachabilityMonitor> { return std::make_shared<NetworkReachabilityMonitor>(); }};

} // namespace kelza
