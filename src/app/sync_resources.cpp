#include "app/sync_resources.h"

#include "features/notifications/application/notifications_providers.h"
#include "platform/providers/provider_container.h"

namespace kelza {

QList<SyncResourceDeclaration> declaredSyncResources()
{
    return {
        notificationsSyncResource,
    };
}

void provideDeclaredSyncResources(ProviderContainer &container)
{
    container.overrideWith(syncResourceDeclarationsProvider, declaredSyncResources());
}

} // namespace kelza
