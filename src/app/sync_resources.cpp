#include "app/sync_resources.h"

#include "features/notifications/application/notifications_providers.h"
#include "features/teams/application/teams_providers.h"
#include "platform/providers/provider_container.h"

namespace kelza {

QList<SyncResourceDeclaration> declaredSyncResources()
{
    return {
        teamsSyncResource,
        notificationsSyncResource,
    };
}

void provideDeclaredSyncResources(ProviderContainer &container)
{
    container.overrideWith(syncResourceDeclarationsProvider, declaredSyncResources());
}

} // namespace kelza
