#pragma once

#include "features/auth/data/models/app_user.h"
#include "platform/storage/ordered_credential_store.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <boost/json/object.hpp>

#include <chrono>
#include <memory>
#include <optional>

namespace kelza {

class ApiClient;
class CredentialStore;
class PreferencesStore;
class AccountOwnership;
class Sleeper;

// A sign-up waiting for its telephone code: nothing of it is stored yet.
struct PendingRegistration
{
    QString token;
    AppUser user;
};

// The gateway to the server's authentication endpoints and the keeper of the
// stored sign-in: "access_token" in the credential store and "current_user_json"
// in the preferences. A stored sign-in exists only when both exist.
//
// Calls documented as converted throw Failure for every error. Passwords, codes
// and tokens never reach a log or an error text.
class AuthRepository
{
public:
    static inline const QString tokenKey = QStringLiteral("access_token");
    static inline const QString userKey = QStringLiteral("current_user_json");

    // How long a sign-in waits for the credential store to keep its token (a keyring may first
    // ask the user to create it, in a window of its own).
    static constexpr std::chrono::seconds tokenStoreLimit{3};

    // `ownership` may be null (no local data to protect). `sleeper` times the wait for the
    // credential store (a timer when none).
    AuthRepository(ApiClient &client, CredentialStore &credentials, PreferencesStore &preferences,
                   AccountOwnership *ownership, std::shared_ptr<Sleeper> sleeper = nullptr);

    // Whether a user is stored: without one there is no stored sign-in, and
    // restoreSession() gives none without asking the server.
    bool hasStoredUser() const;
    // False after a sign-in the credential store could not keep, or has not kept yet: it lasts
    // for this run only, and the user's profile is not kept in the preferences either. A
    // sign-in whose token the store keeps after tokenStoreLimit (a keyring that asked the user
    // first, answered yes) is kept from then on, its profile with it, unless it ended meanwhile.
    bool keepsSignIn() const { return m_keeping->keeps; }
    // True while the last sign-in is not kept because the credential store has not answered
    // yet, after tokenStoreLimit: a keyring that is still asking the user a question.
    bool keyringWasAsking() const { return m_keeping->asking; }

    // The stored user refreshed by the server, the stored user when the check
    // fails, or none when there is no stored sign-in (then nothing is sent).
    QCoro::Task<std::optional<AppUser>> restoreSession();

    QCoro::Task<AppUser> login(QString identifier, QString password); // converted
    QCoro::Task<PendingRegistration> registerPending(QString email, QString nom, QString password, QString prenoms,
                                                     QString telephone); // converted
    QCoro::Task<std::optional<QString>> resendOtp(QString telephone); // converted
    QCoro::Task<> verifyPhone(QString telephone, QString otp); // converted
    // Stores a verified sign-up as a sign-in answer would be stored; not converted.
    QCoro::Task<AppUser> completeSession(AppUser user, QString token);
    QCoro::Task<std::optional<QString>> forgotPassword(QString identifier); // converted
    QCoro::Task<> resetPassword(QString identifier, QString newPassword, QString otp); // converted
    QCoro::Task<> changePassword(QString currentPassword, QString newPassword); // converted
    QCoro::Task<std::optional<QString>> requestContactChange(QString newValue, QString type); // converted
    QCoro::Task<AppUser> confirmContactChange(QString otp); // converted
    // Rewrites the stored user only (nothing while the sign-in is not kept); not converted.
    void updateCachedUser(const AppUser &user);
    // Tells the server, ignoring every error of that request, then always clears
    // the stored sign-in and the client's token. The token's removal comes after a write of it
    // that still waits for the credential store, and is waited for at most tokenStoreLimit.
    QCoro::Task<> logout();
    QCoro::Task<> deleteAccount(qint64 userId); // converted

private:
    // The raw calls behind the converted operations.
    QCoro::Task<AppUser> signIn(boost::json::object request);
    QCoro::Task<PendingRegistration> signUp(boost::json::object request);
    QCoro::Task<AppUser> confirmContact(boost::json::object request);
    QCoro::Task<> deleteUser(qint64 userId);
    QCoro::Task<std::optional<QString>> postForOtp(QString path, boost::json::object request);
    QCoro::Task<> postOnly(QString path, boost::json::object request);

    QCoro::Task<AppUser> persistSession(boost::json::object answer);
    QCoro::Task<> clearSession();

    // Whether the sign-in of the moment is kept, shared with the writes of its token that go
    // on after tokenStoreLimit.
    struct Keeping
    {
        PreferencesStore *preferences;
        // Counts the sign-ins and sign-outs: a late write keeps only the sign-in it was made for.
        quint64 session = 0;
        bool keeps = true;
        bool asking = false;
        // The signed-in user, kept in the preferences once the sign-in is.
        std::optional<AppUser> user;
    };
    static QCoro::Task<> keepToken(CredentialStore *store, QString token, std::weak_ptr<Keeping> keeping,
                                   quint64 session);

    ApiClient &m_client;
    // Its operations reach the store in the order they are asked.
    OrderedCredentialStore m_credentials;
    PreferencesStore &m_preferences;
    AccountOwnership *m_ownership;
    std::shared_ptr<Sleeper> m_sleeper;
    std::shared_ptr<Keeping> m_keeping;
};

} // namespace kelza
