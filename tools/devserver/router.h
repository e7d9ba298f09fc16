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
// Asked before a handler runs, with the route as declared: an answer refuses the call.
using CallGate =
    std::function<std::optional<HttpResponse>(const QByteArray &method, const QString &pattern, const ApiCall &call)>;

enum class Access { Public, SignedIn };

// A route as it was declared.
struct DeclaredRoute
{
    QByteArray method;
    QString pattern;
    Access access;
};

// Matches "/teams/{id}/members"-like patterns, in the order they were added; "{id}"
// matches a decimal number. Routes marked SignedIn answer 401 without a valid token; a
// body text (of a JSON object or a multipart form) longer than its field allows, or
// holding an invalid character (holdsInvalidCharacter()), is answered 422 before any
// handler sees it; a call the gate refuses gets the gate's answer. Every JSON answer a
// handler gives is brought within the bounds of every answer (boundedAnswer()).
class Router
{
public:
    void add(const QByteArray &method, const QString &pattern, Access access, RouteHandler handler);
    void setGate(CallGate gate) { m_gate = std::move(gate); }
    HttpResponse dispatch(const HttpRequest &request, const QString &apiPath, const TokenResolver &resolveToken) const;
    // Every route, in the order they were added.
    QList<DeclaredRoute> routes() const;

private:
    struct Route
    {
        QByteArray method;
        QString pattern;
        QStringList segments;
        Access access;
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
