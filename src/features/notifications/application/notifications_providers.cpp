#include "features/notifications/application/notifications_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/notifications/local_notifications_service.h"
#include "features/notifications/data/notifications_repository.h"
#include "platform/storage/storage_providers.h"

namespace kelza {

const Provider<std::shared_ptr<NotificationsRepository>> notificationsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<NotificationsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider),
                                                     *ref.watch(preferencesStoreProvider),
                                                     *ref.watch(localNotificationsServiceProvider));
}};

const SyncResourceDeclaration notificationsSyncResource = [](Ref &ref) {
    return NotificationsRepository::syncResource(ref.watch(notificationsRepositoryProvider));
};

const StreamProvider<QList<AppNotification>> notificationsListProvider{
    autoDispose, [](Ref &ref) { return ref.watch(notificationsRepositoryProvider)->watchAll(); }};

const FutureProvider<int> unreadNotificationsCountProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<int> {
        const std::shared_ptr<NotificationsRepository> repository = ref.watch(notificationsRepositoryProvider);
        co_return co_await repository->unreadCount();
    }};

const FutureProviderFamily<AppNotification, qint64> notificationDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<AppNotification> {
        const std::shared_ptr<NotificationsRepository> repository = ref.watch(notificationsRepositoryProvider);
        co_return co_await repository->fetchDetail(id);
    }};

} // namespace kelza
