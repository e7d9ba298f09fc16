#pragma once

#include "core/sync/sync_providers.h"

#include <QList>

namespace kelza {

class ProviderContainer;

// The resources the sync service pulls, as the features declare them next to their
// repositories, in pull order.
QList<SyncResourceDeclaration> declaredSyncResources();

// Gives the container's sync service the declared resources; before its first read.
void provideDeclaredSyncResources(ProviderContainer &container);

} // namespace kelza
