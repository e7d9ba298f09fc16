#pragma once

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace kelza {

class AppDatabase;
class PreferencesStore;

namespace media {
class NetworkImageLoader;
}

// Clears what the application keeps on this device, without touching the account: every
// preference except the signed-in user's record, the pictures held in memory, then the
// cached records with their sync watermarks (the outbox of writes not yet sent stays), after
// which `syncAgain` brings the records back from the start.
//
// A failed clearing of the records throws (and no sync starts): the preferences and pictures
// are gone by then, but the records are not, and the user is told so.
class LocalDataCleaner
{
public:
    LocalDataCleaner(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<AppDatabase> database,
                     std::shared_ptr<media::NetworkImageLoader> pictures, std::function<void()> syncAgain);

    QCoro::Task<> clear();

private:
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<media::NetworkImageLoader> m_pictures;
    std::function<void()> m_syncAgain;
};

// The cleaner over the run's preferences, store, pictures and sync.
extern const Provider<std::shared_ptr<LocalDataCleaner>> localDataCleanerProvider;

} // namespace kelza
