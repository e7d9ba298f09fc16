/*
 * Gathers the sync declarations of the features into one ordered list and installs it in the
 * container as a ready value.
 */
#include "app/sync_resources.h"

#include "features/activities/application/activities_providers.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/fields/application/fields_providers.h"
#include "features/matches/application/matches_providers.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/news/application/news_providers.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/teams/application/teams_providers.h"
#include "platform/providers/provider_container.h"

namespace kelza {

QList<SyncResourceDeclaration> declaredSyncResources()
{
    // Moving an entry changes what is pulled first, and a feature missing here is not declared to
    // the sync service.
    return {
        teamsSyncResource,        matchesSyncResource, notificationsSyncResource, conversationsSyncResource,
        competitionsSyncResource, fieldsSyncResource,  activitiesSyncResource,    newsSyncResource,
    };
}

void provideDeclaredSyncResources(ProviderContainer &container)
{
    // The list is built during this call, not at the provider's first read.
    container.overrideWith(syncResourceDeclarationsProvider, declaredSyncResources());
}

} // namespace kelza
