#include "features/auth/data/auth_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "features/auth/data/account_ownership.h"
#include "platform/async/bounded_wait.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_type_error.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/preferences_store.h"
#include "platform/system/sleeper.h"

#include <QLoggingCategory>

#include <exception>

namespace kelza {

namespace {

Q_LOGGING_CATEGORY(lcAuth, "kelza.auth")

namespace paths {
const QString authUser = QStringLiteral("/auth/user");
const QString authLogin = QStringLiteral("/auth/login");
const QString authRegister = QStringLiteral("/auth/register");
const QString authResendOtp = QStringLiteral("/auth/resend-otp");
const QString authVerifyPhone = QStringLiteral("/auth/verify-phone");
const QString authForgotPassword = QStringLiteral("/auth/forgot-password");
const QString authResetPassword = QStringLiteral("/auth/reset-password");
const QString authChangePassword = QStringLiteral("/auth/change-password");
const QString authRequestContactChange = QStringLiteral("/auth/request-contact-change");
const QString authConfirmContactChange = QStringLiteral("/auth/confirm-contact-change");
const QString authLogout = QStringLiteral("/auth/logout");
} // namespace paths

const boost::json::object &requireObject(const std::optional<boost::json::value> &data)
{
    if (!data || !data->is_object())
        throw json::JsonTypeError("the answer is not a JSON object");
    return data->as_object();
}

// The answer's object, moved out of it (an answer may be large: it is never copied).
boost::json::object takeObject(std::optional<boost::json::value> &data)
{
    if (!data || !data->is_object())
        throw json::JsonTypeError("the answer is not a JSON object");
    return std::move(data->as_object());
}

// The text form of the answer's "otp", when there is one. Never logged.
std::optional<QString> otpOf(const std::optional<boost::json::value> &data)
{
    if (!data || !data->is_object())
        return std::nullopt;
    const auto *otp = data->as_object().if_contains("otp");
    if (!otp || otp->is_null())
        return std::nullopt;
    if (otp->is_string())
        return json::toQString(otp->as_string());
    return QString::fromUtf8(json::serializeJson(*otp));
}

// A request body: text values under the given keys, in the given order.
boost::json::object body(std::initializer_list<std::pair<const char *, QString>> entries)
{
    boost::json::object out;
    for (const auto &[key, value] : entries)
        out[key] = json::toJsonValue(value);
    return out;
}

} // namespace

AuthRepository::AuthRepository(ApiClient &client, CredentialStore &credentials, PreferencesStore &preferences,
                               AccountOwnership *ownership, std::shared_ptr<Sleeper> sleeper)
    : m_client(client)
    , m_credentials(credentials)
    , m_preferences(preferences)
    , m_ownership(ownership)
    , m_sleeper(sleeper ? std::move(sleeper) : std::make_shared<TimerSleeper>())
    , m_keeping(std::make_shared<Keeping>(Keeping{.preferences = &preferences}))
{ }

QCoro::Task<std::optional<AppUser>> AuthRepository::restoreSession()
{
    std::optional<QString> token;
    try {
        token = co_await m_credentials.read(tokenKey);
    } catch (const CredentialStoreError &) {
        qCWarning(lcAuth) << "the credential store could not be read; starting signed out";
    }
    const std::optional<QString> storedUser = m_preferences.value(userKey);
    if (!token || token->isEmpty() || !storedUser)
        co_return std::nullopt;

    m_client.setAuthToken(*token);

    std::optional<AppUser> cached;
    try {
        cached = AppUser::fromJson(json::parseJson(storedUser->toUtf8()).as_object());
    } catch (const std::exception &) {
        qCWarning(lcAuth) << "the stored user cannot be read; starting signed out";
        co_return std::nullopt;
    }

    try {
        auto answer = co_await m_client.get<boost::json::object>(paths::authUser);
        // Made on the answer's memory, so that the user moves in rather than being copied.
        boost::json::object session(answer.data ? answer.data->storage() : boost::json::storage_ptr());
        if (answer.data)
            session["user"] = std::move(*answer.data);
        else
            session["user"] = nullptr;
        session["token"] = json::toJsonValue(*token);
        co_return co_await persistSession(std::move(session));
    } catch (...) {
        // Offline, rejected or unreadable: keep the user known from the last run.
    }
    co_return cached;
}

QCoro::Task<AppUser> AuthRepository::login(QString identifier, QString password)
{
    return converted(signIn(body({{"EmailOuTelephone", identifier}, {"pass", password}})));
}

QCoro::Task<PendingRegistration> AuthRepository::registerPending(QString email, QString nom, QString password,
                                                                 QString prenoms, QString telephone)
{
    return converted(signUp(
        body({{"nom", nom}, {"prenoms", prenoms}, {"email", email}, {"telephone", telephone}, {"pass", password}})));
}

QCoro::Task<std::optional<QString>> AuthRepository::resendOtp(QString telephone)
{
    return converted(postForOtp(paths::authResendOtp, body({{"telephone", telephone}})));
}

QCoro::Task<> AuthRepository::verifyPhone(QString telephone, QString otp)
{
    return converted(postOnly(paths::authVerifyPhone, body({{"telephone", telephone}, {"otp", otp}})));
}

QCoro::Task<AppUser> AuthRepository::completeSession(AppUser user, QString token)
{
    boost::json::object session;
    session["user"] = user.toJson();
    session["token"] = json::toJsonValue(token);
    return persistSession(std::move(session));
}

QCoro::Task<std::optional<QString>> AuthRepository::forgotPassword(QString identifier)
{
    return converted(postForOtp(paths::authForgotPassword, body({{"email_ou_telephone", identifier}})));
}

QCoro::Task<> AuthRepository::resetPassword(QString identifier, QString newPassword, QString otp)
{
    return converted(postOnly(paths::authResetPassword,
                              body({{"email_ou_telephone", identifier}, {"otp", otp}, {"new_password", newPassword}})));
}

QCoro::Task<> AuthRepository::changePassword(QString currentPassword, QString newPassword)
{
    return converted(postOnly(paths::authChangePassword,
                              body({{"current_password", currentPassword}, {"new_password", newPassword}})));
}

QCoro::Task<std::optional<QString>> AuthRepository::requestContactChange(QString newValue, QString type)
{
    return converted(postForOtp(paths::authRequestContactChange, body({{"type", type}, {"new_value", newValue}})));
}

QCoro::Task<AppUser> AuthRepository::confirmContactChange(QString otp)
{
    return converted(confirmContact(body({{"otp", otp}})));
}

bool AuthRepository::hasStoredUser() const
{
    return m_preferences.value(userKey).has_value();
}

void AuthRepository::updateCachedUser(const AppUser &user)
{
    m_keeping->user = user;
    if (!m_keeping->keeps)
        return;
    m_preferences.setValue(userKey, json::serializeJsonToString(user.toJson()));
}

QCoro::Task<> AuthRepository::logout()
{
    try {
        co_await m_client.post(paths::authLogout);
    } catch (...) {
        // The session ends locally whatever the server says.
    }
    co_await clearSession();
}

QCoro::Task<> AuthRepository::deleteAccount(qint64 userId)
{
    return converted(deleteUser(userId));
}

QCoro::Task<AppUser> AuthRepository::signIn(boost::json::object request)
{
    auto answer = co_await m_client.post(paths::authLogin, boost::json::value(std::move(request)));
    co_return co_await persistSession(takeObject(answer.data));
}

QCoro::Task<PendingRegistration> AuthRepository::signUp(boost::json::object request)
{
    const auto answer = co_await m_client.post(paths::authRegister, boost::json::value(std::move(request)));
    const boost::json::object &object = requireObject(answer.data);
    PendingRegistration pending;
    pending.token = json::readString(object, "token");
    pending.user = AppUser::fromJson(json::readObject(object, "user"));
    co_return pending;
}

QCoro::Task<AppUser> AuthRepository::confirmContact(boost::json::object request)
{
    const auto answer = co_await m_client.post(paths::authConfirmContactChange, boost::json::value(std::move(request)));
    AppUser user = AppUser::fromJson(json::readObject(requireObject(answer.data), "user"));
    updateCachedUser(user);
    co_return user;
}

QCoro::Task<> AuthRepository::deleteUser(qint64 userId)
{
    co_await m_client.deleteResource(ApiConstants::userById(userId));
}

QCoro::Task<AppUser> AuthRepository::persistSession(boost::json::object answer)
{
    const boost::json::object *userObject = &answer;
    if (const auto *nested = answer.if_contains("user"); nested && !nested->is_null())
        userObject = &json::objectValue(*nested);
    const std::optional<QString> token = json::readOptionalString(answer, "token");
    AppUser user = AppUser::fromJson(*userObject);

    if (m_ownership)
        co_await m_ownership->claim(user.id);
    if (token) {
        const quint64 session = ++m_keeping->session;
        m_keeping->asking = false;
        m_keeping->user = user;
        bool kept = false;
        bool answered = true;
        try {
            // A keyring that first asks the user (or never answers) does not hold the sign-in
            // back: past the limit the write goes on alone and this run is signed in anyway.
            QCoro::Task<> keeping = keepToken(&m_credentials, *token, m_keeping, session);
            kept = co_await endsWithin(std::move(keeping), m_sleeper, tokenStoreLimit, "keeping the token");
            answered = kept;
        } catch (const CredentialStoreError &) { }
        if (!kept) {
            // Never kept in the clear instead: without a protected store the sign-in
            // lasts for this run only.
            qCWarning(lcAuth) << "the credential store did not keep the token; signed in for this run only";
        }
        m_keeping->keeps = kept;
        m_keeping->asking = !answered;
        // A profile left from an earlier sign-in would outlive this one.
        if (!kept)
            m_preferences.remove(userKey);
        m_client.setAuthToken(*token);
    }
    updateCachedUser(user);
    co_return user;
}

QCoro::Task<> AuthRepository::keepToken(CredentialStore *store, QString token, std::weak_ptr<Keeping> keeping,
                                        quint64 session)
{
    std::exception_ptr refused;
    try {
        co_await store->write(tokenKey, std::move(token));
    } catch (...) {
        refused = std::current_exception();
    }
    // Answered after the sign-in stopped waiting (the user answered the keyring's question):
    // a yes keeps the sign-in from now on, unless it ended meanwhile.
    const std::shared_ptr<Keeping> state = keeping.lock();
    const bool answeredLate = state && state->session == session && state->asking;
    if (answeredLate)
        state->asking = false;
    if (refused)
        std::rethrow_exception(refused);
    if (!answeredLate)
        co_return;
    state->keeps = true;
    if (state->user)
        state->preferences->setValue(userKey, json::serializeJsonToString(state->user->toJson()));
}

QCoro::Task<std::optional<QString>> AuthRepository::postForOtp(QString path, boost::json::object request)
{
    const auto answer = co_await m_client.post(std::move(path), boost::json::value(std::move(request)));
    co_return otpOf(answer.data);
}

QCoro::Task<> AuthRepository::postOnly(QString path, boost::json::object request)
{
    co_await m_client.post(std::move(path), boost::json::value(std::move(request)));
}

QCoro::Task<> AuthRepository::clearSession()
{
    ++m_keeping->session;
    m_keeping->asking = false;
    m_keeping->user.reset();
    try {
        // After a write still waiting for the keyring's answer: the sign-out waits for it at
        // most the limit, and the removal follows that write whenever it ends.
        QCoro::Task<> removal = m_credentials.remove(tokenKey);
        co_await endsWithin(std::move(removal), m_sleeper, tokenStoreLimit, "removing the token");
    } catch (const CredentialStoreError &) {
        qCWarning(lcAuth) << "the credential store could not remove the token";
    }
    m_preferences.remove(userKey);
    m_client.clearAuthToken();
}

} // namespace kelza
