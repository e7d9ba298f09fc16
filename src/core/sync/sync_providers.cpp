/*
 * Builds the sync service from what the container provides: the declared resources are made first,
 * then the service over the shared store and client, and the status provider exposes the stream of
 * that same instance.
 */
#include "core/sync/sync_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_service.h"
#include "platform/providers/provider_container.h"
#include "platform/system/clock_provider.h"
#include "platform/system/reachability_monitor_provider.h"

namespace kelza {

const Provider<QList<SyncResourceDeclaration>> syncResourceDeclarationsProvider{
    [](Ref &) { return QList<SyncResourceDeclaration>(); }};

const Provider<std::shared_ptr<SyncService>> syncServiceProvider{[](Ref &ref) {
    const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
    const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
    const std::shared_ptr<ReachabilityMonitor> reachability = ref.read(reachabilityMonitorProvider);
    // The clock of the retries of failed pulls, as the shell's retries read it.
    const std::shared_ptr<const Clock> clock = ref.read(clockProvider);
    const QList<SyncResourceDeclaration> declarations = ref.watch(syncResourceDeclarationsProvider);
    QList<SyncableResource> resources;
    for (const SyncResourceDeclaration &declare : declarations)
        resources.append(declare(ref));
    // The service keeps plain references and a bare clock pointer, so the deleter's captures own
    // all four objects; they are released only after `delete` has run, when the destructor no
    // longer needs them.
    std::shared_ptr<SyncService> service(new SyncService(*db, *api, *reachability, std::move(resources), clock.get()),
                                         [db, api, reachability, clock](SyncService *owned) { delete owned; });
    // Closes the status stream even while someone else still holds the service; the destructor
    // calls dispose() again, which then finds nothing left to close.
    ref.onDispose([service] { service->dispose(); });
    return service;
}};

const StreamProvider<SyncStatus> syncStatusProvider{
    [](Ref &ref) { return ref.watch(syncServiceProvider)->statusStream(); }};

} // namespace kelza
