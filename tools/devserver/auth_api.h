#pragma once

#include "failure_throttle.h"
#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kelza::devserver {

// Sign-in, sign-up with a phone code, password recovery, sign-out, the signed-in
// user, password and contact changes, account deletion; and the bearer tokens that
// every other endpoint checks. One-time codes go to the server's console only.
//
// A token lasts 30 days. A code lasts 10 minutes and dies at its fifth wrong try.
// Wrong codes and passwords slow the client down (FailureThrottle): its next attempt
// at an endpoint that checks one waits answerDelayMs().
class AuthApi
{
public:
    static constexpr qint64 tokenLifetimeSeconds = 30 * 24 * 60 * 60;
    static constexpr qint64 codeLifetimeSeconds = 10 * 60;
    static constexpr int codeAttempts = 5;

    explicit AuthApi(ServerContext &context)
        : m_context(context)
        , m_throttle(context.now)
    { }

    void registerRoutes(Router &router);
    // The user a bearer token belongs to; none when unknown, expired or the account is
    // blocked.
    std::optional<QJsonObject> userForToken(const QString &token) const;
    // How long to hold this request before answering it (0 for most).
    qint64 answerDelayMs(const HttpRequest &request, const QString &apiPath) const;
    // Removes the tokens and codes that have expired.
    void purgeExpired();

    // Stores a password for a user (demo accounts, reset).
    static void setPassword(RecordStore &store, qint64 userId, const QString &password);
    // Whether `password` is the user's password.
    static bool passwordMatches(const RecordStore &store, qint64 userId, const QString &password);

private:
    HttpResponse login(const ApiCall &call);
    HttpResponse registerAccount(const ApiCall &call);
    HttpResponse resendOtp(const ApiCall &call);
    HttpResponse verifyPhone(const ApiCall &call);
    HttpResponse forgotPassword(const ApiCall &call);
    HttpResponse resetPassword(const ApiCall &call);
    HttpResponse changePassword(const ApiCall &call);
    HttpResponse requestContactChange(const ApiCall &call);
    HttpResponse confirmContactChange(const ApiCall &call);
    HttpResponse logout(const ApiCall &call);
    HttpResponse deleteAccount(const ApiCall &call);

    QString issueToken(qint64 userId);
    void revokeTokens(qint64 userId);
    // Draws a code, keeps its digest (replacing an older one of the same purpose) and
    // shows it on the console.
    void issueCode(qint64 userId, const QString &purpose, const QString &destination, const QJsonObject &extra = {});
    // The code record when the code matches; it is used up. A wrong code counts
    // against the code and against the client.
    std::optional<QJsonObject> consumeCode(const ApiCall &call, qint64 userId, const QString &purpose,
                                           const QString &code);
    void recordFailure(const ApiCall &call);

    ServerContext &m_context;
    FailureThrottle m_throttle;
};

} // namespace kelza::devserver
