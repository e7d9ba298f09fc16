#pragma once

#include "features/auth/data/models/app_user.h"
#include "features/profile_settings/data/models/account_settings.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <boost/json/object.hpp>

namespace kelza {

class ApiClient;
class AppDatabase;

// The signed-in user's own account on the server: the settings (with a cached copy shown
// when the server cannot be used), the profile, the avatar and the password.
//
// Transport errors become Failure; any other error (an answer of the wrong shape, a
// settings value of the wrong JSON type, a failing cache write) passes unchanged. Passwords
// never reach a log or an error text.
class ProfileRepository
{
public:
    static inline const QString settingsEntityType = QStringLiteral("settings");
    static inline const QString settingsEntityId = QStringLiteral("me");
    static inline const QString profileEntityType = QStringLiteral("profile");

    ProfileRepository(AppDatabase &db, ApiClient &api);
    virtual ~ProfileRepository() = default;

    // The server's settings, cached; when the request fails, the cached copy, or the
    // request's Failure when there is none.
    virtual QCoro::Task<AccountSettings> fetchSettings();
    // Sends all ten keys; gives and caches the server's version.
    virtual QCoro::Task<AccountSettings> updateSettings(AccountSettings settings);
    // Sends `data` unchanged; gives and caches the updated user.
    virtual QCoro::Task<AppUser> updateProfile(qint64 userId, boost::json::object data);
    // Sends the file as the "avatar" part; gives and caches the updated user.
    virtual QCoro::Task<AppUser> uploadAvatar(qint64 userId, QString filePath);
    // Sends both passwords exactly as given.
    virtual QCoro::Task<> changePassword(qint64 userId, QString currentPassword, QString newPassword);

private:
    QCoro::Task<AccountSettings> settingsFromServer();
    QCoro::Task<> cacheSettings(const AccountSettings &settings);
    QCoro::Task<AppUser> cacheProfile(qint64 userId, AppUser user);

    AppDatabase &m_db;
    ApiClient &m_api;
};

} // namespace kelza
