#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kelza::devserver {

// Sign-in, sign-up with a phone code, password recovery, sign-out, the signed-in
// user, password and contact changes, account deletion; and the bearer tokens that
// every other endpoint checks. One-time codes go to the server's console only.
class AuthApi
{
public:
    explicit AuthApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);
    // The user a bearer token belongs to; none when unknown or the account is blocked.
    std::optional<QJsonObject> userForToken(const QString &token) const;

    // Stores a password for a user (demo accounts, reset).
    static void setPassword(JsonStore &store, qint64 userId, const QString &password);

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
    // The code record when the code matches; it is used up.
    std::optional<QJsonObject> consumeCode(qint64 userId, const QString &purpose, const QString &code);

    ServerContext &m_context;
};

} // namespace kelza::devserver
