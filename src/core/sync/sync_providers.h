#pragma once

#include "core/sync/sync_status.h"
#include "platform/providers/provider.h"
#include "platform/providers/stream_provider.h"

#include <QList>

#include <functional>
#include <memory>

namespace kelza {

class SyncService;
struct SyncableResource;

// How a feature declares the resource the sync service pulls for it, next to its
// repository's provider: called once, when the service is built, in the service's
// container (a new-items hook may watch the feature's repository). A declaration must not
// read the sync service itself.
using SyncResourceDeclaration = std::function<SyncableResource(Ref &ref)>;

// The features' declarations, in pull order. None here: the application provides the
// list of its features (and a test the ones it needs) before the service is first read.
extern const Provider<QList<SyncResourceDeclaration>> syncResourceDeclarationsProvider;

// The one sync service of the run, built with every declared resource, so that what it
// pulls never depends on which provider was read first. Disposed with the container. It
// keeps the store, the client and the reachability monitor it works with alive as long as
// it lives.
extern const Provider<std::shared_ptr<SyncService>> syncServiceProvider;

// The statuses of the sync service, kept for the life of the container; no value until
// the first status is published.
extern const StreamProvider<SyncStatus> syncStatusProvider;

} // namespace kelza
