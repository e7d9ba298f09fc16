#pragma once

#include "http_message.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelza::devserver {

// One API request as a handler sees it.
struct ApiCall
{
    const HttpRequest &request;
    QList<qint64> ids; // the numeric path arguments, in order
    QJsonObject user; // the signed-in user; empty on a public route called without a token
    QString token; // the bearer token presented, when it was valid

    bool signedIn() const { return !user.isEmpty(); }
    qint64 userId() const;
    // The JSON object body; empty when there is none or it is not an object.
    QJsonObject body() const;
};

using RouteHandler = std::function<HttpResponse(const ApiCall &)>;
using TokenResolver = std::function<std::optional<QJsonObject>(const QString &token)>;

enum class Access { Public, SignedIn };

// How the calls of a route are counted against the rates of writes (WriteRate): as writes
// of the route, by its method (a POST adds a record or a member); or also as sign-ups (the
// route makes an account or sends the code that confirms one), which are bounded per client
// address and for everybody together.
enum class Counted { asWrite, asSignUp };

// A route as it was declared: "POST" and "/conversations/{id}/messages".
struct RouteDeclaration
{
    QByteArray method;
    QString pattern;
    Access access = Access::SignedIn;
    Counted counted = Counted::asWrite;
};

// Asked before a handler runs, with the route as declared: an answer refuses the call.
using CallGate = std::function<std::optional<HttpResponse>(const RouteDeclaration &route, const ApiCall &call)>;

// Matches "/teams/{id}/members"-like patterns, in the order they were added; "{id}"
// matches a decimal number. Routes marked SignedIn answer 401 without a valid token; a
// JSON body that is no JSON object (no JSON at all, text that is not UTF-8, a list, a bare
// text) is answered 400 "Requête invalide."; a body text (of a JSON object or a multipart
// form) longer than its field allows, or holding an invalid character
// (holdsInvalidCharacter()), is answered 422 before any handler sees it; a call the gate
// refuses gets the gate's answer. Every JSON answer a handler gives is brought within the
// bounds of every answer (boundedAnswer()).
class Router
{
public:
    void add(const QByteArray &method, const QString &pattern, Access access, RouteHandler handler,
             Counted counted = Counted::asWrite);
    void setGate(CallGate gate) { m_gate = std::move(gate); }
    HttpResponse dispatch(const HttpRequest &request, const QString &apiPath, const TokenResolver &resolveToken) const;
    // Every route, in the order it was added.
    QList<RouteDeclaration> routes() const;

private:
    struct Route
    {
        RouteDeclaration declared;
        QStringList segments;
        RouteHandler handler;
    };
    static std::optional<QList<qint64>> match(const QStringList &pattern, const QStringList &path);
    // The routes that may match a path of that first segment, in the order they were added.
    QList<qsizetype> candidates(const QString &head) const;

    QList<Route> m_routes;
    // The routes by their first segment; those starting with "{id}" (or with none) apart.
    QHash<QString, QList<qsizetype>> m_byHead;
    QList<qsizetype> m_anyHead;
    CallGate m_gate;
};

QString bearerToken(const HttpRequest &request);

} // namespace kelza::devserver
