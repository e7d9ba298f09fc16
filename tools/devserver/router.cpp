#include "router.h"

#include "answer_bound.h"
#include "invalid_characters.h"
#include "text_limits.h"
#include "upload_parts.h"

#include <QJsonDocument>

#include <algorithm>

namespace kelza::devserver {

qint64 ApiCall::userId() const
{
    return user.value(QStringLiteral("id")).toInteger();
}

QJsonObject ApiCall::body() const
{
    return QJsonDocument::fromJson(request.body).object();
}

QString bearerToken(const HttpRequest &request)
{
    const QByteArray value = request.header("authorization");
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromLatin1(value.mid(7).trimmed());
}

namespace {

bool isJsonBody(const HttpRequest &request)
{
    return request.header("content-type").split(';').first().trimmed().toLower() == "application/json";
}

} // namespace

void Router::add(const QByteArray &method, const QString &pattern, Access access, RouteHandler handler, Counted counted)
{
    m_routes.append(
        {{method, pattern, access, counted}, pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts), std::move(handler)});
    const QStringList &segments = m_routes.last().segments;
    if (segments.isEmpty() || segments.first() == QLatin1String("{id}"))
        m_anyHead.append(m_routes.size() - 1);
    else
        m_byHead[segments.first()].append(m_routes.size() - 1);
}

QList<qsizetype> Router::candidates(const QString &head) const
{
    const QList<qsizetype> named = m_byHead.value(head);
    if (m_anyHead.isEmpty())
        return named;
    QList<qsizetype> all = named + m_anyHead;
    std::sort(all.begin(), all.end());
    return all;
}

std::optional<QList<qint64>> Router::match(const QStringList &pattern, const QStringList &path)
{
    if (pattern.size() != path.size())
        return std::nullopt;
    QList<qint64> ids;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1String("{id}")) {
            bool ok = false;
            const qint64 id = path[i].toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            ids.append(id);
        } else if (pattern[i] != path[i]) {
            return std::nullopt;
        }
    }
    return ids;
}

HttpResponse Router::dispatch(const HttpRequest &request, const QString &apiPath,
                              const TokenResolver &resolveToken) const
{
    const QStringList path = apiPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool pathKnown = false;
    for (const qsizetype index : candidates(path.value(0))) {
        const Route &route = m_routes.at(index);
        const auto ids = match(route.segments, path);
        if (!ids)
            continue;
        pathKnown = true;
        if (route.declared.method != request.method)
            continue;
        ApiCall call{request, *ids, {}, {}};
        const QString token = bearerToken(request);
        if (!token.isEmpty()) {
            if (const auto user = resolveToken(token)) {
                call.user = *user;
                call.token = token;
            }
        }
        if (route.declared.access == Access::SignedIn && !call.signedIn())
            return HttpResponse::message(401, QStringLiteral("Non authentifié."));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
        if (!request.body.isEmpty() && isJsonBody(request) &&
            (error.error != QJsonParseError::NoError || !document.isObject()))
            return HttpResponse::message(400, QStringLiteral("Requête invalide."));
        const QJsonObject body = document.object();
        const QJsonObject parts = textParts(request);
        if (auto refusal = refuseLongTexts(body))
            return *refusal;
        if (auto refusal = refuseLongTexts(parts))
            return *refusal;
        if (auto refusal = refuseInvalidCharacters(body))
            return *refusal;
        if (auto refusal = refuseInvalidCharacters(parts))
            return *refusal;
        if (m_gate) {
            if (auto refusal = m_gate(route.declared, call))
                return *refusal;
        }
        HttpResponse response = route.handler(call);
        if (response.contentType == "application/json")
            response.body = boundedAnswer(response.body, response.oldestFirst);
        return response;
    }
    if (pathKnown)
        return HttpResponse::message(405, QStringLiteral("Méthode non autorisée."));
    return HttpResponse::message(404, QStringLiteral("Ressource introuvable."));
}

QList<RouteDeclaration> Router::routes() const
{
    QList<RouteDeclaration> declared;
    declared.reserve(m_routes.size());
    for (const Route &route : m_routes)
        declared.append(route.declared);
    return declared;
}

} // namespace kelza::devserver
