#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

namespace kelza {

class AppDatabase;
class PreferencesStore;

// The local cache and the outbox belong to one account at a time. When another
// account signs in on this machine, its predecessor's cached records, queued
// writes, sync watermarks and notification watermarks are deleted before the new
// token is used, so nobody sees another's data or replays another's writes.
class AccountOwnership
{
public:
    static inline const QString ownerKey = QStringLiteral("owner_user_id");

    AccountOwnership(AppDatabase &database, PreferencesStore &preferences);

    // Makes `userId` the owner of the local data, clearing it first when it
    // belonged to another account. The same account keeps everything.
    QCoro::Task<> claim(qint64 userId);

private:
    AppDatabase &m_database;
    PreferencesStore &m_preferences;
};

} // namespace kelza
