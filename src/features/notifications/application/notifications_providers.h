#pragma once

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/notifications/local_notifications_service.h"
#include "core/sync/sync_providers.h"
#include "features/notifications/data/models/app_notification.h"
#include "features/notifications/data/notifications_repository.h"
#include "platform/providers/providers.h"
#include "platform/storage/storage_providers.h"

#include <QList>

#include <memory>

namespace kelza {

// The notifications repository of the run.
inline const Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<NotificationsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider),
                                                     *ref.watch(preferencesStoreProvider),
                                                     *ref.watch(localNotificationsServiceProvider));
}};

// The "notification" resource the sync service pulls; its new-items hook announces new
// notifications through the repository above.
inline const SyncResourceDeclaration notificationsSyncResource = [](Ref &ref) {
    return NotificationsRepository::syncResource(ref.watch(notificationsRepositoryProvider));
};

// The cached notifications, most recently updated first, again after every change.
inline const StreamProvider<QList<AppNotification>> notificationsListProvider{
    autoDispose, [](Ref &ref) { return ref.watch(notificationsRepositoryProvider)->watchAll(); }};

// The server's count of unread notifications.
inline const FutureProvider<int> unreadNotificationsCountProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<int> {
        const std::shared_ptr<NotificationsRepository> repository = ref.watch(notificationsRepositoryProvider);
        co_return co_await repository->unreadCount();
    }};

// One notification read from the server.
inline const FutureProviderFamily<AppNotification, qint64> notificationDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<AppNotification> {
        const std::shared_ptr<NotificationsRepository> repository = ref.watch(notificationsRepositoryProvider);
        co_return co_await repository->fetchDetail(id);
    }};

} // namespace kelza
