#include "platform/system/reachability_monitor_provider.h"

#include "platform/system/reachability_network_monitor.h"

namespace kelza {

const Provider<std::shared_ptr<ReachabilityMonitor>> reachabilityMonitorProvider{
    [](Ref &) -> std::shared_ptr<ReachabilityMonitor> { return std::make_shared<NetworkReachabilityMonitor>(); }};

} // namespace kelza
