/*
 * Connects the profile repository to the shared database and API client, and loads the account
 * settings through it.
 */
#include "features/profile_settings/application/profile_settings_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/profile_settings/data/profile_repository.h"

namespace kelza {

const Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider{[](Ref &ref) {
    const std::shared_ptr<AppDatabase> db = ref.watch(appDatabaseProvider);
    const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
    // The repository takes plain references, so the deleter holds both shared pointers: the store
    // and the client cannot be destroyed before it.
    return std::shared_ptr<ProfileRepository>(new ProfileRepository(*db, *api),
                                              [db, api](ProfileRepository *owned) { delete owned; });
}};

const FutureProvider<AccountSettings> accountSettingsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<AccountSettings> {
        // The local pointer keeps the repository alive while the fetch is suspended.
        const std::shared_ptr<ProfileRepository> repository = ref.watch(profileRepositoryProvider);
        co_return co_await repository->fetchSettings();
    }};

} // namespace kelza
