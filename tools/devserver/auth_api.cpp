#include "auth_api.h"

#include "request_guard.h"
#include "secrets.h"
#include "users.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <limits>

namespace kelza::devserver {

namespace {

const QString credentialsTable = QStringLiteral("credentials");
const QString tokensTable = QStringLiteral("tokens");
const QString codesTable = QStringLiteral("codes");
constexpr int minimumPasswordLength = 6;
// The tokens remembered at most (all of them are forgotten beyond).
constexpr qsizetype knownTokensLimit = 10000;

// The endpoints that check a code or a password, where a client's failures slow it down.
const QStringList checkingPaths = {QStringLiteral("/auth/login"), QStringLiteral("/auth/verify-phone"),
                                   QStringLiteral("/auth/reset-password"), QStringLiteral("/auth/change-password"),
                                   QStringLiteral("/auth/confirm-contact-change")};

// Changes of the password through the users path ("/users/7/change-password").
bool isUserPasswordChange(const QString &apiPath)
{
    return apiPath.startsWith(QLatin1String("/users/")) && apiPath.endsWith(QLatin1String("/change-password"));
}

// The key of the address a request came from.
QString addressKey(const HttpRequest &request)
{
    return QStringLiteral("address ") + clientAddress(request);
}

QString accountKey(qint64 userId)
{
    return QStringLiteral("account ") + QString::number(userId);
}

// The failures of one address on one account.
QString accountFromAddressKey(qint64 userId, const HttpRequest &request)
{
    return accountKey(userId) + QLatin1Char(' ') + addressKey(request);
}

QJsonObject bodyOf(const HttpRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

QString text(const QJsonObject &body, const char *key)
{
    return body.value(QLatin1String(key)).toString();
}

HttpResponse invalidCode()
{
    return HttpResponse::validation(QStringLiteral("otp"), QStringLiteral("Code invalide ou expiré."));
}

HttpResponse done(const QString &message)
{
    return HttpResponse::message(200, message);
}

HttpResponse tooManyCodes()
{
    return HttpResponse::message(429, QStringLiteral("Trop de codes demandés. Réessayez dans quelques minutes."));
}

HttpResponse alreadyUsed()
{
    return HttpResponse::validation(QStringLiteral("new_value"), QStringLiteral("Cette valeur est déjà utilisée."));
}

// Whether an account other than `userId` has that e-mail or telephone.
bool takenByAnother(const RecordStore &store, const QString &type, const QString &value, qint64 userId)
{
    const auto owner =
        type == QLatin1String("email") ? users::findByEmail(store, value) : users::findByTelephone(store, value);
    return owner && recordId(*owner) != userId;
}

} // namespace

void AuthApi::registerRoutes(Router &router)
{
    auto bind = [this](HttpResponse (AuthApi::*method)(const ApiCall &)) {
        return [this, method](const ApiCall &call) { return (this->*method)(call); };
    };
    router.add("POST", QStringLiteral("/auth/login"), Access::Public, bind(&AuthApi::login));
    router.add("POST", QStringLiteral("/auth/register"), Access::Public, bind(&AuthApi::registerAccount),
               Counted::asSignUp);
    router.add("POST", QStringLiteral("/auth/resend-otp"), Access::Public, bind(&AuthApi::resendOtp),
               Counted::asSignUp);
    router.add("POST", QStringLiteral("/auth/verify-phone"), Access::Public, bind(&AuthApi::verifyPhone));
    router.add("POST", QStringLiteral("/auth/forgot-password"), Access::Public, bind(&AuthApi::forgotPassword));
    router.add("POST", QStringLiteral("/auth/reset-password"), Access::Public, bind(&AuthApi::resetPassword));
    router.add("GET", QStringLiteral("/auth/user"), Access::SignedIn,
               [](const ApiCall &call) { return HttpResponse::json(200, call.user); });
    router.add("POST", QStringLiteral("/auth/logout"), Access::SignedIn, bind(&AuthApi::logout));
    router.add("POST", QStringLiteral("/auth/change-password"), Access::SignedIn, bind(&AuthApi::changePassword));
    router.add("POST", QStringLiteral("/auth/request-contact-change"), Access::SignedIn,
               bind(&AuthApi::requestContactChange));
    router.add("POST", QStringLiteral("/auth/confirm-contact-change"), Access::SignedIn,
               bind(&AuthApi::confirmContactChange));
    router.add("POST", QStringLiteral("/users/{id}/change-password"), Access::SignedIn, [this](const ApiCall &call) {
        if (call.ids.first() != call.userId())
            return HttpResponse::forbidden();
        return changePassword(call);
    });
    router.add("DELETE", QStringLiteral("/users/{id}"), Access::SignedIn, bind(&AuthApi::deleteAccount));
}

std::optional<QJsonObject> AuthApi::userForToken(const QString &token) const
{
    const std::optional<qint64> owner = tokenOwner(token);
    if (!owner)
        return std::nullopt;
    auto user = m_context.store.find(users::table, *owner);
    if (!user || user->value(QStringLiteral("is_blocked")).toBool())
        return std::nullopt;
    return user;
}

std::optional<qint64> AuthApi::tokenOwner(const QString &token) const
{
    const qint64 nowMs = m_context.now().toMSecsSinceEpoch();
    if (const auto known = m_knownTokens.constFind(token); known != m_knownTokens.cend()) {
        const auto row = m_context.store.find(tokensTable, known->recordId);
        if (row && row->value(QStringLiteral("digest")).toString() == known->digest) {
            if (nowMs >= known->expiresAtMs)
                return std::nullopt;
            return row->value(QStringLiteral("user_id")).toInteger();
        }
        m_knownTokens.erase(known);
    }
    const QString digest = secrets::tokenDigest(token);
    const auto row = m_context.store.findFirst(tokensTable, [&digest](const QJsonObject &r) {
        return r.value(QStringLiteral("digest")).toString() == digest;
    });
    if (!row)
        return std::nullopt;
    const QDateTime created =
        QDateTime::fromString(row->value(QStringLiteral("created_at")).toString(), Qt::ISODateWithMs);
    // An unreadable time counts as long past.
    const qint64 expiresAtMs = created.isValid() ? created.toMSecsSinceEpoch() + tokenLifetimeSeconds * 1000
                                                 : std::numeric_limits<qint64>::min();
    if (nowMs >= expiresAtMs)
        return std::nullopt;
    if (m_knownTokens.size() >= knownTokensLimit)
        m_knownTokens.clear();
    m_knownTokens.insert(token, {recordId(*row), digest, expiresAtMs});
    return row->value(QStringLiteral("user_id")).toInteger();
}

std::optional<qint64> AuthApi::targetAccount(const HttpRequest &request, const QString &apiPath) const
{
    std::optional<QJsonObject> user;
    if (apiPath == QLatin1String("/auth/login"))
        user = users::findByIdentifier(m_context.store, text(bodyOf(request), "EmailOuTelephone").trimmed());
    else if (apiPath == QLatin1String("/auth/reset-password"))
        user = users::findByIdentifier(m_context.store, text(bodyOf(request), "email_ou_telephone").trimmed());
    else if (apiPath == QLatin1String("/auth/verify-phone"))
        user = users::findByTelephone(m_context.store, text(bodyOf(request), "telephone"));
    else
        user = userForToken(bearerToken(request));
    return user ? std::optional(recordId(*user)) : std::nullopt;
}

qint64 AuthApi::attemptWaitMs(const HttpRequest &request, const QString &apiPath) const
{
    if (!checkingPaths.contains(apiPath) && !isUserPasswordChange(apiPath))
        return 0;
    qint64 wait = m_throttle.waitMs(addressKey(request));
    // The account's failures hold back only the addresses that failed on it: its owner
    // signing in from elsewhere is not slowed.
    const std::optional<qint64> account = targetAccount(request, apiPath);
    if (account && m_throttle.remembers(accountFromAddressKey(*account, request)))
        wait = std::max(wait, m_throttle.waitMs(accountKey(*account)));
    return wait;
}

void AuthApi::purgeExpired()
{
    m_context.store.removeIf(tokensTable, [this](const QJsonObject &row) {
        return m_context.isOlderThan(row.value(QStringLiteral("created_at")), tokenLifetimeSeconds);
    });
    m_context.store.removeIf(codesTable, [this](const QJsonObject &row) {
        return m_context.isOlderThan(row.value(QStringLiteral("created_at")), codeLifetimeSeconds);
    });
}

void AuthApi::recordFailure(const ApiCall &call, std::optional<qint64> userId)
{
    m_throttle.recordFailure(addressKey(call.request));
    // An identifier that names nobody protects nobody: only the address counts it.
    if (userId) {
        m_throttle.recordFailure(accountKey(*userId));
        m_throttle.recordFailure(accountFromAddressKey(*userId, call.request));
    }
}

void AuthApi::setPassword(RecordStore &store, qint64 userId, const QString &password)
{
    QJsonObject credentials = secrets::hashPassword(password);
    credentials.insert(QStringLiteral("id"), userId);
    if (!store.replace(credentialsTable, credentials))
        store.insert(credentialsTable, credentials);
}

bool AuthApi::passwordMatches(const RecordStore &store, qint64 userId, const QString &password)
{
    const auto credentials = store.find(credentialsTable, userId);
    return credentials && secrets::verifyPassword(password, *credentials);
}

QString AuthApi::issueToken(qint64 userId)
{
    const QString token = secrets::newToken();
    m_context.store.insert(tokensTable,
                           {{QStringLiteral("user_id"), userId},
                            {QStringLiteral("digest"), secrets::tokenDigest(token)},
                            {QStringLiteral("created_at"), m_context.nowText()}});
    return token;
}

void AuthApi::revokeTokens(qint64 userId, const QString &kept)
{
    m_context.store.removeIf(tokensTable, [userId, &kept](const QJsonObject &row) {
        return row.value(QStringLiteral("user_id")).toInteger() == userId &&
            (kept.isEmpty() || row.value(QStringLiteral("digest")).toString() != kept);
    });
}

bool AuthApi::issueCode(qint64 userId, const QString &purpose, const QString &destination, const QJsonObject &extra)
{
    // Each new code would bring five new tries: codes are counted per account.
    if (!m_codeRequests.take(QString::number(userId))) {
        m_context.console(
            QStringLiteral("Code à usage unique (%1) pour %2 non envoyé : trop de codes demandés pour ce compte.")
                .arg(purpose, destination));
        return false;
    }
    m_context.store.removeIf(codesTable, [userId, &purpose](const QJsonObject &row) {
        return row.value(QStringLiteral("user_id")).toInteger() == userId &&
            row.value(QStringLiteral("purpose")).toString() == purpose;
    });
    const QString code = secrets::newCode();
    QJsonObject row = extra;
    row.insert(QStringLiteral("user_id"), userId);
    row.insert(QStringLiteral("purpose"), purpose);
    row.insert(QStringLiteral("digest"), secrets::codeDigest(code));
    row.insert(QStringLiteral("attempts"), 0);
    row.insert(QStringLiteral("created_at"), m_context.nowText());
    m_context.store.insert(codesTable, row);
    m_context.console(QStringLiteral("Code à usage unique (%1) pour %2 : %3").arg(purpose, destination, code));
    return true;
}

std::optional<QJsonObject> AuthApi::consumeCode(const ApiCall &call, qint64 userId, const QString &purpose,
                                                const QString &code)
{
    auto row = m_context.store.findFirst(codesTable, [&](const QJsonObject &r) {
        return r.value(QStringLiteral("user_id")).toInteger() == userId &&
            r.value(QStringLiteral("purpose")).toString() == purpose;
    });
    if (row && m_context.isOlderThan(row->value(QStringLiteral("created_at")), codeLifetimeSeconds)) {
        m_context.store.remove(codesTable, recordId(*row));
        row.reset();
    }
    if (row && row->value(QStringLiteral("digest")).toString() == secrets::codeDigest(code.trimmed())) {
        m_context.store.remove(codesTable, recordId(*row));
        return row;
    }
    recordFailure(call, userId);
    if (row) {
        const int attempts = row->value(QStringLiteral("attempts")).toInt() + 1;
        if (attempts >= codeAttempts) {
            m_context.store.remove(codesTable, recordId(*row));
        } else {
            row->insert(QStringLiteral("attempts"), attempts);
            m_context.store.replace(codesTable, *row);
        }
    }
    return std::nullopt;
}

HttpResponse AuthApi::login(const ApiCall &call)
{
    const QJsonObject body = call.body();
    const QString identifier = text(body, "EmailOuTelephone").trimmed();
    const QString password = text(body, "pass");
    if (identifier.isEmpty() || password.isEmpty())
        return HttpResponse::validation(QStringLiteral("EmailOuTelephone"),
                                        QStringLiteral("L'identifiant et le mot de passe sont requis."));
    const auto user = users::findByIdentifier(m_context.store, identifier);
    const auto credentials = user ? m_context.store.find(credentialsTable, recordId(*user)) : std::nullopt;
    if (!credentials || !secrets::verifyPassword(password, *credentials)) {
        recordFailure(call, user ? std::optional(recordId(*user)) : std::nullopt);
        return HttpResponse::message(422, QStringLiteral("Identifiant ou mot de passe incorrect."));
    }
    if (user->value(QStringLiteral("is_blocked")).toBool())
        return HttpResponse::message(403, QStringLiteral("Ce compte est bloqué."));
    const QString token = issueToken(recordId(*user));
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("user"), *user}, {QStringLiteral("token"), token}});
}

HttpResponse AuthApi::registerAccount(const ApiCall &call)
{
    const QJsonObject body = call.body();
    const QString nom = text(body, "nom").trimmed();
    const QString prenoms = text(body, "prenoms").trimmed();
    const QString email = text(body, "email").trimmed();
    const QString telephone = text(body, "telephone").trimmed();
    const QString password = text(body, "pass");
    // Every field refused at once, so that the form shows each message under its field.
    QList<FieldRefusal> refusals;
    if (nom.isEmpty())
        refusals.append({QStringLiteral("nom"), QStringLiteral("Le nom est requis.")});
    if (prenoms.isEmpty())
        refusals.append({QStringLiteral("prenoms"), QStringLiteral("Les prénoms sont requis.")});
    if (!email.contains(QLatin1Char('@')))
        refusals.append({QStringLiteral("email"), QStringLiteral("L'adresse e-mail est invalide.")});
    else if (users::findByEmail(m_context.store, email))
        refusals.append({QStringLiteral("email"), QStringLiteral("Cette adresse e-mail est déjà utilisée.")});
    if (users::normalizedTelephone(telephone).isEmpty())
        refusals.append({QStringLiteral("telephone"), QStringLiteral("Le téléphone est requis.")});
    else if (users::findByTelephone(m_context.store, telephone))
        refusals.append({QStringLiteral("telephone"), QStringLiteral("Ce numéro de téléphone est déjà utilisé.")});
    if (password.size() < minimumPasswordLength)
        refusals.append(
            {QStringLiteral("pass"), QStringLiteral("Le mot de passe doit contenir au moins 6 caractères.")});
    if (!refusals.isEmpty())
        return HttpResponse::validation(refusals);

    const QString now = m_context.nowText();
    QJsonObject user{{QStringLiteral("nom"), nom},
                     {QStringLiteral("prenoms"), prenoms},
                     {QStringLiteral("email"), email},
                     {QStringLiteral("telephone"), telephone},
                     {QStringLiteral("avatar"), QJsonValue::Null},
                     {QStringLiteral("statut"), 1},
                     {QStringLiteral("is_blocked"), false},
                     {QStringLiteral("is_admin"), false},
                     {QStringLiteral("telephone_verifie"), false},
                     {QStringLiteral("created_at"), now},
                     {QStringLiteral("updated_at"), now}};
    user = m_context.store.insert(users::table, user);
    setPassword(m_context.store, recordId(user), password);
    // A manager registering a member gets the account, never a session of it.
    if (call.signedIn() && users::isManager(call.user))
        return HttpResponse::json(201, QJsonObject{{QStringLiteral("user"), user}});
    const QString token = issueToken(recordId(user));
    return HttpResponse::json(201, QJsonObject{{QStringLiteral("user"), user}, {QStringLiteral("token"), token}});
}

HttpResponse AuthApi::resendOtp(const ApiCall &call)
{
    const QString telephone = text(call.body(), "telephone");
    const auto user = users::findByTelephone(m_context.store, telephone);
    if (!user)
        return HttpResponse::validation(QStringLiteral("telephone"),
                                        QStringLiteral("Aucun compte n'utilise ce numéro."));
    if (!issueCode(recordId(*user), QStringLiteral("verify-phone"),
                   user->value(QStringLiteral("telephone")).toString()))
        return tooManyCodes();
    return done(QStringLiteral("Un code de vérification a été envoyé."));
}

HttpResponse AuthApi::verifyPhone(const ApiCall &call)
{
    const QJsonObject body = call.body();
    auto user = users::findByTelephone(m_context.store, text(body, "telephone"));
    if (!user)
        recordFailure(call, std::nullopt);
    if (!user || !consumeCode(call, recordId(*user), QStringLiteral("verify-phone"), text(body, "otp")))
        return invalidCode();
    user->insert(QStringLiteral("telephone_verifie"), true);
    user->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(users::table, *user);
    return done(QStringLiteral("Numéro de téléphone vérifié."));
}

HttpResponse AuthApi::forgotPassword(const ApiCall &call)
{
    const QString identifier = text(call.body(), "email_ou_telephone").trimmed();
    if (identifier.isEmpty())
        return HttpResponse::validation(QStringLiteral("email_ou_telephone"),
                                        QStringLiteral("Renseignez votre email ou téléphone."));
    // The same answer whether or not an account matches, and whether or not it has had
    // its share of codes.
    if (const auto user = users::findByIdentifier(m_context.store, identifier))
        issueCode(recordId(*user), QStringLiteral("reset-password"), identifier);
    return done(QStringLiteral("Si un compte correspond, un code de vérification a été envoyé."));
}

HttpResponse AuthApi::resetPassword(const ApiCall &call)
{
    const QJsonObject body = call.body();
    const QString password = text(body, "new_password");
    if (password.size() < minimumPasswordLength)
        return HttpResponse::validation(QStringLiteral("new_password"),
                                        QStringLiteral("Le mot de passe doit contenir au moins 6 caractères."));
    const auto user = users::findByIdentifier(m_context.store, text(body, "email_ou_telephone").trimmed());
    if (!user)
        recordFailure(call, std::nullopt);
    if (!user || !consumeCode(call, recordId(*user), QStringLiteral("reset-password"), text(body, "otp")))
        return invalidCode();
    setPassword(m_context.store, recordId(*user), password);
    revokeTokens(recordId(*user));
    return done(QStringLiteral("Mot de passe réinitialisé."));
}

HttpResponse AuthApi::changePassword(const ApiCall &call)
{
    const QJsonObject body = call.body();
    if (!passwordMatches(m_context.store, call.userId(), text(body, "current_password"))) {
        recordFailure(call, call.userId());
        return HttpResponse::validation(QStringLiteral("current_password"),
                                        QStringLiteral("Le mot de passe actuel est incorrect."));
    }
    const QString password = text(body, "new_password");
    if (password.size() < minimumPasswordLength)
        return HttpResponse::validation(QStringLiteral("new_password"),
                                        QStringLiteral("Le mot de passe doit contenir au moins 6 caractères."));
    setPassword(m_context.store, call.userId(), password);
    // Whoever knew the old password keeps no session; this one stays.
    revokeTokens(call.userId(), secrets::tokenDigest(call.token));
    return done(QStringLiteral("Mot de passe modifié."));
}

HttpResponse AuthApi::requestContactChange(const ApiCall &call)
{
    const QJsonObject body = call.body();
    const QString type = text(body, "type");
    const QString value = text(body, "new_value").trimmed();
    if (type != QLatin1String("email") && type != QLatin1String("telephone"))
        return HttpResponse::validation(QStringLiteral("type"), QStringLiteral("Type de contact inconnu."));
    if (type == QLatin1String("email") ? !value.contains(QLatin1Char('@'))
                                       : users::normalizedTelephone(value).isEmpty())
        return HttpResponse::validation(QStringLiteral("new_value"), QStringLiteral("Valeur invalide."));
    if (takenByAnother(m_context.store, type, value, call.userId()))
        return alreadyUsed();
    if (!issueCode(call.userId(), QStringLiteral("contact-change"), value,
                   {{QStringLiteral("type"), type}, {QStringLiteral("new_value"), value}}))
        return tooManyCodes();
    return done(QStringLiteral("Un code de vérification a été envoyé."));
}

HttpResponse AuthApi::confirmContactChange(const ApiCall &call)
{
    const auto code = consumeCode(call, call.userId(), QStringLiteral("contact-change"), text(call.body(), "otp"));
    if (!code)
        return invalidCode();
    // Another account may have taken the value since the code was sent.
    const QString type = code->value(QStringLiteral("type")).toString();
    if (takenByAnother(m_context.store, type, code->value(QStringLiteral("new_value")).toString(), call.userId()))
        return alreadyUsed();
    QJsonObject user = call.user;
    user.insert(code->value(QStringLiteral("type")).toString(), code->value(QStringLiteral("new_value")));
    user.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(users::table, user);
    return HttpResponse::json(
        200,
        QJsonObject{{QStringLiteral("message"), QStringLiteral("Contact modifié.")}, {QStringLiteral("user"), user}});
}

HttpResponse AuthApi::logout(const ApiCall &call)
{
    const QString digest = secrets::tokenDigest(call.token);
    m_context.store.removeIf(tokensTable, [&digest](const QJsonObject &row) {
        return row.value(QStringLiteral("digest")).toString() == digest;
    });
    return done(QStringLiteral("Déconnexion réussie."));
}

HttpResponse AuthApi::deleteAccount(const ApiCall &call)
{
    const qint64 id = call.ids.first();
    if (id != call.userId() && !users::isAdmin(call.user))
        return HttpResponse::forbidden();
    const auto user = m_context.store.find(users::table, id);
    if (!user)
        return HttpResponse::message(404, QStringLiteral("Utilisateur introuvable."));
    if (users::isLastActiveAdmin(m_context.store, *user))
        return HttpResponse::message(422, QStringLiteral("Impossible de supprimer le dernier administrateur."));
    m_context.store.remove(users::table, id);
    m_context.store.remove(credentialsTable, id);
    revokeTokens(id);
    return done(QStringLiteral("Compte supprimé."));
}

} // namespace kelza::devserver
