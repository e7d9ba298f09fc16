#include "follow_api.h"

#include <QUrlQuery>

namespace kelza::devserver {

namespace {

// The tables that can be followed.
const QStringList followable = {QStringLiteral("equipes"), QStringLiteral("utilisateurs"),
                                QStringLiteral("competitions"), QStringLiteral("matchs")};

struct Target
{
    QString tables;
    qint64 id = 0;

    bool valid() const { return followable.contains(tables) && id > 0; }
    bool names(const QJsonObject &row) const
    {
        return row.value(QStringLiteral("tables")).toString() == tables &&
            row.value(QStringLiteral("id_entre")).toInteger() == id;
    }
};

Target fromBody(const QJsonObject &body)
{
    return {body.value(QStringLiteral("tables")).toString(), body.value(QStringLiteral("id_entre")).toInteger()};
}

HttpResponse invalidTarget()
{
    return HttpResponse::validation(QStringLiteral("tables"), QStringLiteral("Élément à suivre invalide."));
}

} // namespace

void FollowApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/follow/status"), Access::SignedIn,
               [this](const ApiCall &call) { return status(call); });
    router.add("POST", QStringLiteral("/follow"), Access::SignedIn,
               [this](const ApiCall &call) { return follow(call); });
    router.add("DELETE", QStringLiteral("/follow"), Access::SignedIn,
               [this](const ApiCall &call) { return unfollow(call); });
}

HttpResponse FollowApi::status(const ApiCall &call) const
{
    const QUrlQuery &query = call.request.query;
    const Target target{query.queryItemValue(QStringLiteral("tables"), QUrl::FullyDecoded),
                        query.queryItemValue(QStringLiteral("id_entre")).toLongLong()};
    if (!target.valid())
        return invalidTarget();
    int followers = 0;
    bool following = false;
    for (const QJsonObject &row : m_context.store.all(table)) {
        if (!target.names(row))
            continue;
        ++followers;
        following |= row.value(QStringLiteral("id_utilisateur")).toInteger() == call.userId();
    }
    return HttpResponse::json(
        200, QJsonObject{{QStringLiteral("following"), following}, {QStringLiteral("followers_count"), followers}});
}

HttpResponse FollowApi::follow(const ApiCall &call)
{
    const Target target = fromBody(call.body());
    if (!target.valid())
        return invalidTarget();
    const qint64 userId = call.userId();
    const bool already = m_context.store
                             .findFirst(table,
                                        [&](const QJsonObject &row) {
                                            return target.names(row) &&
                                                row.value(QStringLiteral("id_utilisateur")).toInteger() == userId;
                                        })
                             .has_value();
    if (!already)
        m_context.store.insert(table,
                               {{QStringLiteral("id_utilisateur"), userId},
                                {QStringLiteral("tables"), target.tables},
                                {QStringLiteral("id_entre"), target.id},
                                {QStringLiteral("created_at"), m_context.nowText()}});
    return HttpResponse::message(already ? 200 : 201, QStringLiteral("Abonnement enregistré."));
}

HttpResponse FollowApi::unfollow(const ApiCall &call)
{
    const Target target = fromBody(call.body());
    if (!target.valid())
        return invalidTarget();
    const qint64 userId = call.userId();
    m_context.store.removeIf(table, [&](const QJsonObject &row) {
        return target.names(row) && row.value(QStringLiteral("id_utilisateur")).toInteger() == userId;
    });
    return HttpResponse::message(200, QStringLiteral("Abonnement retiré."));
}

} // namespace kelza::devserver
