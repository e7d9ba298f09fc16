#include "platform/system/reachability_monitor_provider.h"

#include "platform/providers/provider_container.h"
#include "platform/system/first_frame.h"
#include "platform/system/reachability_network_monitor.h"

namespace kelza {

const Provider<std::shared_ptr<ReachabilityMonitor>> reachabilityMonitorProvider{
    [](Ref &ref) -> std::shared_ptr<ReachabilityMonitor> {
        return std::make_shared<NetworkReachabilityMonitor>(ref.watch(firstFrameProvider));
    }};

} // namespace kelza
