#include "features/auth/application/auth_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client.h"
#include "core/network/api_client_provider.h"
#include "features/auth/data/account_ownership.h"
#include "features/auth/data/auth_repository.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/sleeper_provider.h"

#include <QTimer>

namespace kelza {

const Provider<std::shared_ptr<AccountOwnership>> accountOwnershipProvider{[](Ref &ref) {
    return std::make_shared<AccountOwnership>(*ref.watch(appDatabaseProvider), *ref.watch(preferencesStoreProvider));
}};

const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{[](Ref &ref) {
    return std::make_shared<AuthRepository>(*ref.watch(apiClientProvider), *ref.watch(credentialStoreProvider),
                                            *ref.watch(preferencesStoreProvider),
                                            ref.watch(accountOwnershipProvider).get(), ref.watch(sleeperProvider));
}};

std::shared_ptr<AuthNotifier> makeAuthNotifier(Ref &ref)
{
    auto notifier = std::make_shared<AuthNotifier>(*ref.watch(authRepositoryProvider));
    const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
    const auto listener = client->unauthorized().addListener([weak = std::weak_ptr(notifier)] {
        if (const auto notifier = weak.lock())
            notifier->forceLogout();
    });
    ref.onDispose([client, listener] { client->unauthorized().removeListener(listener); });
    // The first state anyone reads is AuthUnknown, even with a store that answers at once.
    QTimer::singleShot(0, [weak = std::weak_ptr(notifier)] {
        if (const auto notifier = weak.lock())
            notifier->startRestore();
    });
    return notifier;
}

const StateNotifierProvider<AuthNotifier> authNotifierProvider{&makeAuthNotifier};

} // namespace kelza
