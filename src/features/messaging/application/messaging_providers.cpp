#include "features/messaging/application/messaging_providers.h"

#include "core/network/api_client_provider.h"
#include "core/notifications/local_notifications_service.h"
#include "features/messaging/data/messages_repository.h"
#include "platform/storage/storage_providers.h"

namespace kelza {

const Provider<std::shared_ptr<MessagesRepository>> messagesRepositoryProvider{[](Ref &ref) {
    return std::make_shared<MessagesRepository>(*ref.watch(apiClientProvider), *ref.watch(preferencesStoreProvider),
                                                *ref.watch(localNotificationsServiceProvider));
}};

} // namespace kelza
