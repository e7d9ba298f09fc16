#pragma once

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_service.h"
#include "platform/providers/provider.h"
#include "platform/providers/stream_provider.h"
#include "platform/system/reachability_monitor_provider.h"

#include <memory>

namespace kelza {

// The one sync service of the run; the feature repositories' providers register their
// resources with it. Disposed with the container. It keeps the store, the client and the
// reachability monitor it works with alive as long as it lives.
inline const Provider<std::shared_ptr<SyncService>> syncServiceProvider{[](Ref &ref) {
    const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
    const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
    const std::shared_ptr<ReachabilityMonitor> reachability = ref.read(reachabilityMonitorProvider);
    std::shared_ptr<SyncService> service(new SyncService(*db, *api, *reachability),
                                         [db, api, reachability](SyncService *owned) { delete owned; });
    ref.onDispose([service] { service->dispose(); });
    return service;
}};

// The statuses of the sync service, kept for the life of the container; no value until
// the first status is published.
inline const StreamProvider<SyncStatus> syncStatusProvider{
    [](Ref &ref) { return ref.watch(syncServiceProvider)->statusStream(); }};

} // namespace kelza
