#pragma once

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/auth/application/auth_notifier.h"
#include "features/auth/data/account_ownership.h"
#include "features/auth/data/auth_repository.h"
#include "platform/providers/provider.h"
#include "platform/providers/state_notifier_provider.h"
#include "platform/storage/storage_providers.h"

#include <memory>

namespace kelza {

inline const Provider<std::shared_ptr<AccountOwnership>> accountOwnershipProvider{[](Ref &ref) {
    return std::make_shared<AccountOwnership>(*ref.watch(appDatabaseProvider), *ref.watch(preferencesStoreProvider));
}};

inline const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider{[](Ref &ref) {
    return std::make_shared<AuthRepository>(*ref.watch(apiClientProvider), *ref.watch(credentialStoreProvider),
                                            *ref.watch(preferencesStoreProvider),
                                            ref.watch(accountOwnershipProvider).get());
}};

// The sign-in state. Its listener on the client's unauthorized signal is in place
// before the restore of the stored sign-in sends anything, so an HTTP 401 to the
// start-up check already signs the user out.
std::shared_ptr<AuthNotifier> makeAuthNotifier(Ref &ref);

inline const StateNotifierProvider<AuthNotifier> authNotifierProvider{&makeAuthNotifier};

} // namespace kelza
