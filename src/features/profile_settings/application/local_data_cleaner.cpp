/*
 * Empties the local stores one after the other, then asks for a new sync. The provider at the end
 * builds the cleaner from the shared services and turns the sync service into the plain callback
 * that clear() runs last.
 */
#include "features/profile_settings/application/local_data_cleaner.h"

#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "features/auth/data/auth_repository.h"
#include "platform/media/network_image_loader.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/storage_providers.h"

namespace kelza {

LocalDataCleaner::LocalDataCleaner(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<AppDatabase> database,
                                   std::shared_ptr<media::NetworkImageLoader> pictures, std::function<void()> syncAgain)
    : m_preferences(std::move(preferences))
    , m_database(std::move(database))
    , m_pictures(std::move(pictures))
    , m_syncAgain(std::move(syncAgain))
{ }

// The coroutine still uses a member after its wait, so the cleaner must stay alive until the task
// has ended.
QCoro::Task<> LocalDataCleaner::clear()
{
    // The signed-in user's record stays: the session goes on.
    for (const QString &key : m_preferences->keys()) {
        if (key != AuthRepository::userKey)
            m_preferences->remove(key);
    }
    m_pictures->clearMemoryCache();
    // The watermarks go with the rows, so the next sync brings every record back.
    co_await m_database->clearCache();
    // Reached only when the clearing ended without an exception. A sync started earlier could
    // store rows that the clearing would then remove.
    m_syncAgain();
}

const Provider<std::shared_ptr<LocalDataCleaner>> localDataCleanerProvider{[](Ref &ref) {
    const std::shared_ptr<SyncService> sync = ref.watch(syncServiceProvider);
    // The callback holds the sync service weakly, so a cleaner that is still held does not keep
    // the service alive.
    return std::make_shared<LocalDataCleaner>(ref.watch(preferencesStoreProvider), ref.watch(appDatabaseProvider),
                                              ref.watch(networkImageLoaderProvider),
                                              [weak = std::weak_ptr<SyncService>(sync)] {
                                                  // When the service is already gone, the callback
                                                  // does nothing.
                                                  if (const std::shared_ptr<SyncService> running = weak.lock())
                                                      running->startSync();
                                              });
}};

} // namespace kelza
