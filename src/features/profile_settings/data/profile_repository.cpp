/*
 * Reads and changes the signed-in user's settings and profile on the server, and keeps the
 * server's answers in the local database. Only reading the settings can fall back on the stored
 * copy; a change that does not reach the server fails and leaves that copy as it was. The database
 * and the client are taken by reference, so they must outlive the repository and its running
 * tasks.
 */
#include "features/profile_settings/data/profile_repository.h"

#include "core/constants/api_constants.h"
#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "core/network/failure_conversion.h"
#include "platform/http/multipart_form.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace kelza {

namespace {

const QString kSettingsPath = QStringLiteral("/settings");

// The answer's object; a missing body is an error of its own (not a Failure).
const boost::json::object &requiredBody(const std::optional<boost::json::value> &body, const char *what)
{
    // This is not a transport error, so fetchSettings() passes it on and does not turn to the
    // cache.
    if (!body)
        throw std::runtime_error(what);
    return json::objectValue(*body);
}

} // namespace

ProfileRepository::ProfileRepository(AppDatabase &db, ApiClient &api)
    : m_db(db)
    , m_api(api)
{ }

QCoro::Task<AccountSettings> ProfileRepository::fetchSettings()
{
    // A coroutine cannot await inside a catch handler, so the failure is kept here and the cache
    // is read after the handler.
    std::optional<Failure> failure;
    try {
        // The await has to be inside the try for the handler to see the error. An answer with a
        // flag of the wrong type is not caught and reaches the caller.
        co_return co_await settingsFromServer();
    } catch (const http::TransportError &error) {
        failure = Failure::fromTransportError(error);
    }
    const std::optional<CachedEntity> cached = co_await m_db.findOne(settingsEntityType, settingsEntityId);
    // `failure` is set whenever this line runs: success has returned and any other exception has
    // left the function.
    if (!cached)
        throw *failure;
    co_return AccountSettings::fromJson(json::objectValue(json::parseJson(cached->data)));
}

QCoro::Task<AccountSettings> ProfileRepository::settingsFromServer()
{
    const ApiResponse<boost::json::value> response = co_await m_api.get(kSettingsPath);
    const AccountSettings settings =
        AccountSettings::fromJson(requiredBody(response.data, "the settings answer has no body"));
    // What is stored is the settings as read, so missing keys are filled with defaults and unknown
    // ones dropped. The write is awaited, so an error from it also fails the fetch.
    co_await cacheSettings(settings);
    co_return settings;
}

QCoro::Task<AccountSettings> ProfileRepository::updateSettings(AccountSettings settings)
{
    const ApiResponse<boost::json::value> response =
        co_await transportErrorsAsFailures(m_api.put(kSettingsPath, boost::json::value(settings.toJson())));
    // The server's answer, and not the argument, is cached and returned, so the caller sees what
    // the server kept.
    const AccountSettings stored =
        AccountSettings::fromJson(requiredBody(response.data, "the settings answer has no body"));
    co_await cacheSettings(stored);
    co_return stored;
}

QCoro::Task<AppUser> ProfileRepository::updateProfile(qint64 userId, boost::json::object data)
{
    const ApiResponse<boost::json::value> response = co_await transportErrorsAsFailures(
        m_api.put(ApiConstants::userById(userId), boost::json::value(std::move(data))));
    // The answer is read before anything is stored, so one that cannot be read leaves the cached
    // profile untouched.
    co_return co_await cacheProfile(userId,
                                    AppUser::fromJson(requiredBody(response.data, "the user answer has no body")));
}

QCoro::Task<AppUser> ProfileRepository::uploadAvatar(qint64 userId, QString filePath)
{
    http::MultipartForm form;
    // The form names the file without its folders: "/tmp/photos/me.png" is sent as "me.png".
    form.addFile(QStringLiteral("avatar"), filePath, QFileInfo(filePath).fileName());
    const ApiResponse<boost::json::value> response =
        co_await transportErrorsAsFailures(m_api.uploadFile(ApiConstants::userAvatar(userId), std::move(form)));
    co_return co_await cacheProfile(userId,
                                    AppUser::fromJson(requiredBody(response.data, "the user answer has no body")));
}

QCoro::Task<> ProfileRepository::changePassword(qint64 userId, QString currentPassword, QString newPassword)
{
    boost::json::object body;
    body["current_password"] = json::toJsonValue(currentPassword);
    body["new_password"] = json::toJsonValue(newPassword);
    // The answer is not used: ending without an exception is the success, and nothing is cached.
    co_await transportErrorsAsFailures(
        m_api.post(ApiConstants::userChangePassword(userId), boost::json::value(std::move(body))));
}

QCoro::Task<> ProfileRepository::cacheSettings(const AccountSettings &settings)
{
    // The type and id are constants, so there is one settings row and each write replaces the
    // last.
    co_await m_db.upsertEntity(settingsEntityType, settingsEntityId,
                               json::serializeJson(boost::json::value(settings.toJson())),
                               QDateTime::currentDateTime());
}

QCoro::Task<AppUser> ProfileRepository::cacheProfile(qint64 userId, AppUser user)
{
    // The row's id is the user id asked for, written in decimal (42 gives "42"), and not the id in
    // the answer.
    co_await m_db.upsertEntity(profileEntityType, QString::number(userId),
                               json::serializeJson(boost::json::value(user.toJson())), QDateTime::currentDateTime());
    co_return user;
}

} // namespace kelza
