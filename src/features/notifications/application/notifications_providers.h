#pragma once

#include "core/sync/sync_providers.h"
#include "features/notifications/data/models/app_notification.h"
#include "platform/providers/providers.h"

#include <QList>

#include <memory>

namespace kelza {

class NotificationsRepository;

// The notifications repository of the run.
extern const Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider;

// The "notification" resource the sync service pulls; its new-items hook announces new
// notifications through the repository above.
extern const SyncResourceDeclaration notificationsSyncResource;

// The cached notifications, most recently updated first, again after every change.
extern const StreamProvider<QList<AppNotification>> notificationsListProvider;

// The server's count of unread notifications.
extern const FutureProvider<int> unreadNotificationsCountProvider;

// One notification read from the server.
extern const FutureProviderFamily<AppNotification, qint64> notificationDetailProvider;

} // namespace kelza
