#pragma once

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/profile_settings/data/profile_repository.h"
#include "platform/providers/providers.h"

#include <memory>

namespace kelza {

// Kept for the life of the container; it keeps the store and the client it uses alive.
inline const Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider{[](Ref &ref) {
    const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
    const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
    return std::shared_ptr<ProfileRepository>(new ProfileRepository(*db, *api),
                                              [db, api](ProfileRepository *owned) { delete owned; });
}};

// The settings page's settings; read anew by each visit.
inline const FutureProvider<AccountSettings> accountSettingsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<AccountSettings> {
        const std::shared_ptr<ProfileRepository> repository = ref.watch(profileRepositoryProvider);
        co_return co_await repository->fetchSettings();
    }};

} // namespace kelza
