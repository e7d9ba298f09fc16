#pragma once

#include "failure_throttle.h"
#include "request_quota.h"
#include "router.h"
#include "server_context.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kelza::devserver {

// Sign-in, sign-up with a phone code, password recovery, sign-out, the signed-in
// user, password and contact changes, account deletion; and the bearer tokens that
// every other endpoint checks. One-time codes go to the server's console only.
//
// A token lasts 30 days. A code lasts 10 minutes and dies at its fifth wrong try; an
// account gets at most 3 codes in any 15 minutes. Wrong codes and passwords slow down
// the address they came from, and the account they aimed at for the addresses that
// failed on it (FailureThrottle): the next attempt at an endpoint that checks one waits
// attemptWaitMs(), and such attempts held for one account pass one at a time, each after
// the wait the one before earned. An address that never failed on the account (its owner
// elsewhere) is not held back by it. At the best rate an account can be guessed at, 60
// codes an hour (3 codes of 5 tries every 15 minutes), a 6-digit code takes 1.3 years for
// an even chance.
class AuthApi
{
public:
    static constexpr qint64 tokenLifetimeSeconds = 30 * 24 * 60 * 60;
    static constexpr qint64 codeLifetimeSeconds = 10 * 60;
    static constexpr int codeAttempts = 5;
    static constexpr int codesPerWindow = 3;
    static constexpr qint64 codeWindowSeconds = 15 * 60;

    explicit AuthApi(ServerContext &context)
        : m_context(context)
        , m_throttle(context.now)
        , m_codeRequests(context.now, codesPerWindow, codeWindowSeconds)
    { }

    void registerRoutes(Router &router);
    // The user a bearer token belongs to; none when unknown, expired or the account is
    // blocked.
    std::optional<QJsonObject> userForToken(const QString &token) const;
    // How long this request must still wait before it is handled: for a sign-in or a
    // code check, what the failures of its address have earned, and those of its account
    // when its address failed on that account too; 0 for the rest. Asked again when the wait is over, until it is 0.
    qint64 attemptWaitMs(const HttpRequest &request, const QString &apiPath) const;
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

    // The user id of a token's record; none when unknown or expired.
    std::optional<qint64> tokenOwner(const QString &token) const;
    QString issueToken(qint64 userId);
    // Removes the user's tokens, but the one whose digest is `kept`.
    void revokeTokens(qint64 userId, const QString &kept = {});
    // Draws a code, keeps its digest (replacing an older one of the same purpose) and
    // shows it on the console. False, with nothing drawn, when the account has had its
    // share of codes.
    bool issueCode(qint64 userId, const QString &purpose, const QString &destination, const QJsonObject &extra = {});
    // The code record when the code matches; it is used up. A wrong code counts
    // against the code, the client and the account.
    std::optional<QJsonObject> consumeCode(const ApiCall &call, qint64 userId, const QString &purpose,
                                           const QString &code);
    // Counts a failure against the request's address and, when known, the account (and
    // the account from that address).
    void recordFailure(const ApiCall &call, std::optional<qint64> userId);
    // The account an attempt aims at: the signed-in user for a password or contact
    // change, else the user its identifier names; none when it names nobody.
    std::optional<qint64> targetAccount(const HttpRequest &request, const QString &apiPath) const;

    // A token already found in the records: its record, and when it expires. Each use checks
    // that the record still holds it, so that a token revoked or purged is refused at once.
    struct KnownToken
    {
        qint64 recordId = 0;
        QString digest;
        qint64 expiresAtMs = 0;
    };

    ServerContext &m_context;
    FailureThrottle m_throttle;
    RequestQuota m_codeRequests;
    // Spares each request a digest and a search of the tokens.
    mutable QHash<QString, KnownToken> m_knownTokens;
};

} // namespace kelza::devserver
