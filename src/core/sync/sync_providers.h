#pragma once

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_service.h"
#include "platform/providers/provider.h"
#include "platform/providers/stream_provider.h"
#include "platform/system/reachability_monitor_provider.h"

#include <QList>

#include <functional>
#include <memory>

namespace kelza {

// How a feature declares the resource the sync service pulls for it, next to its
// repository's provider: called once, when the service is built, in the service's
// container (a new-items hook may watch the feature's repository). A declaration must not
// read the sync service itself.
using SyncResourceDeclaration = std::function<SyncableResource(Ref &ref)>;

// The features' declarations, in pull order. None here: the application provides the
// list of its features (and a test the ones it needs) before the service is first read.
inline const Provider<QList<SyncResourceDeclaration>> syncResourceDeclarationsProvider{
    [](Ref &) { return QList<SyncResourceDeclaration>(); }};

// The one sync service of the run, built with every declared resource, so that what it
// pulls never depends on which provider was read first. Disposed with the container. It
// keeps the store, the client and the reachability monitor it works with alive as long as
// it lives.
inline const Provider<std::shared_ptr<SyncService>> syncServiceProvider{[](Ref &ref) {
    const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
    const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
    const std::shared_ptr<ReachabilityMonitor> reachability = ref.read(reachabilityMonitorProvider);
    const QList<SyncResourceDeclaration> declarations = ref.watch(syncResourceDeclarationsProvider);
    QList<SyncableResource> resources;
    for (const SyncResourceDeclaration &declare : declarations)
        resources.append(declare(ref));
    std::shared_ptr<SyncService> service(new SyncService(*db, *api, *reachability, std::move(resources)),
                                         [db, api, reachability](SyncService *owned) { delete owned; });
    ref.onDispose([service] { service->dispose(); });
    return service;
}};

// The statuses of the sync service, kept for the life of the container; no value until
// the first status is published.
inline const StreamProvider<SyncStatus> syncStatusProvider{
    [](Ref &ref) { return ref.watch(syncServiceProvider)->statusStream(); }};

} // namespace kelza
