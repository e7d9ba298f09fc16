#include "features/auth/data/account_ownership.h"

#include "core/database/app_database.h"
#include "platform/storage/preferences_store.h"

namespace kelza {

AccountOwnership::AccountOwnership(AppDatabase &database, PreferencesStore &preferences)
    : m_database(database)
    , m_preferences(preferences)
{ }

QCoro::Task<> AccountOwnership::claim(qint64 userId)
{
    const QString owner = QString::number(userId);
    const std::optional<QString> previous = co_await m_database.metaValue(ownerKey);
    if (previous == owner)
        co_return;
    if (previous) {
        co_await m_database.clearAccountData();
        m_preferences.remove(QStringLiteral("messages_last_notified_id"));
        m_preferences.remove(QStringLiteral("notifications_last_notified_id"));
    }
    co_await m_database.setMetaValue(ownerKey, owner);
}

} // namespace kelza
