#include "teams_api.h"

#include "users.h"

namespace kelza::devserver {

namespace {

HttpResponse notFound()
{
    return HttpResponse::message(404, QStringLiteral("Équipe introuvable."));
}

HttpResponse forbidden()
{
    return HttpResponse::message(403, QStringLiteral("Action non autorisée."));
}

bool mayEdit(const QJsonObject &team, const ApiCall &call)
{
    return team.value(QStringLiteral("id_utilisateur")).toInteger() == call.userId() || users::isAdmin(call.user);
}

// "lieu" as sent: a non-empty text, or null.
QJsonValue place(const QJsonObject &body)
{
    const QString lieu = body.value(QStringLiteral("lieu")).toString().trimmed();
    return lieu.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(lieu);
}

} // namespace

void TeamsApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/teams/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return detail(call); });
    router.add("GET", QStringLiteral("/teams/{id}/members"), Access::SignedIn,
               [this](const ApiCall &call) { return members(call); });
    router.add("POST", QStringLiteral("/teams"), Access::SignedIn,
               [this](const ApiCall &call) { return create(call); });
    router.add("PUT", QStringLiteral("/teams/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return update(call); });
    router.add("DELETE", QStringLiteral("/teams/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return remove(call); });
}

QJsonArray TeamsApi::memberList(qint64 teamId) const
{
    QList<qint64> memberIds;
    for (const QJsonObject &position : m_context.store.all(positionsTable)) {
        const qint64 userId = position.value(QStringLiteral("id_utilisateur")).toInteger();
        if (position.value(QStringLiteral("id_equipe")).toInteger() == teamId && !memberIds.contains(userId))
            memberIds.append(userId);
    }
    QJsonArray list;
    for (const qint64 userId : memberIds) {
        auto user = m_context.store.find(users::table, userId);
        if (!user)
            continue;
        QJsonArray positions;
        for (QJsonObject position : m_context.store.all(positionsTable)) {
            if (position.value(QStringLiteral("id_utilisateur")).toInteger() != userId)
                continue;
            if (const auto team =
                    m_context.store.find(table, position.value(QStringLiteral("id_equipe")).toInteger())) {
                position.insert(QStringLiteral("team"),
                                QJsonObject{{QStringLiteral("id"), team->value(QStringLiteral("id"))},
                                            {QStringLiteral("nom"), team->value(QStringLiteral("nom"))},
                                            {QStringLiteral("logo"), team->value(QStringLiteral("logo"))}});
            }
            positions.append(position);
        }
        user->insert(QStringLiteral("positions"), positions);
        list.append(*user);
    }
    return list;
}

HttpResponse TeamsApi::detail(const ApiCall &call) const
{
    auto team = m_context.store.find(table, call.ids.first());
    if (!team)
        return notFound();
    team->insert(QStringLiteral("members"), memberList(call.ids.first()));
    return HttpResponse::json(200, *team);
}

HttpResponse TeamsApi::members(const ApiCall &call) const
{
    if (!m_context.store.find(table, call.ids.first()))
        return notFound();
    return HttpResponse::json(200, memberList(call.ids.first()));
}

HttpResponse TeamsApi::create(const ApiCall &call)
{
    if (!users::isManager(call.user))
        return forbidden();
    const QJsonObject body = call.body();
    const QString nom = body.value(QStringLiteral("nom")).toString().trimmed();
    if (nom.isEmpty())
        return HttpResponse::validation(QStringLiteral("nom"), QStringLiteral("Le nom de l'équipe est requis."));
    QJsonObject owner = users::personRef(call.user);
    owner.insert(QStringLiteral("email"), call.user.value(QStringLiteral("email")));
    const QString now = m_context.nowText();
    const QJsonObject team = m_context.store.insert(table,
                                                    {{QStringLiteral("id_utilisateur"), call.userId()},
                                                     {QStringLiteral("nom"), nom},
                                                     {QStringLiteral("lieu"), place(body)},
                                                     {QStringLiteral("logo"), QJsonValue::Null},
                                                     {QStringLiteral("statut"), 1},
                                                     {QStringLiteral("members_count"), 0},
                                                     {QStringLiteral("statistics"),
                                                      QJsonObject{{QStringLiteral("total_matches"), 0},
                                                                  {QStringLiteral("wins"), 0},
                                                                  {QStringLiteral("draws"), 0},
                                                                  {QStringLiteral("defeats"), 0},
                                                                  {QStringLiteral("goals_scored"), 0},
                                                                  {QStringLiteral("goals_conceded"), 0},
                                                                  {QStringLiteral("points"), 0},
                                                                  {QStringLiteral("members_count"), 0}}},
                                                     {QStringLiteral("owner"), owner},
                                                     {QStringLiteral("competitions"), QJsonArray{}},
                                                     {QStringLiteral("created_at"), now},
                                                     {QStringLiteral("updated_at"), now}});
    return HttpResponse::json(201, team);
}

HttpResponse TeamsApi::update(const ApiCall &call)
{
    auto team = m_context.store.find(table, call.ids.first());
    if (!team)
        return notFound();
    if (!mayEdit(*team, call))
        return forbidden();
    const QJsonObject body = call.body();
    if (body.contains(QStringLiteral("nom"))) {
        const QString nom = body.value(QStringLiteral("nom")).toString().trimmed();
        if (nom.isEmpty())
            return HttpResponse::validation(QStringLiteral("nom"), QStringLiteral("Le nom de l'équipe est requis."));
        team->insert(QStringLiteral("nom"), nom);
    }
    if (body.contains(QStringLiteral("lieu")))
        team->insert(QStringLiteral("lieu"), place(body));
    team->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, *team);
    return HttpResponse::json(200, *team);
}

HttpResponse TeamsApi::remove(const ApiCall &call)
{
    const auto team = m_context.store.find(table, call.ids.first());
    if (!team)
        return notFound();
    if (!mayEdit(*team, call))
        return forbidden();
    const qint64 id = call.ids.first();
    m_context.store.remove(table, id);
    m_context.store.removeIf(positionsTable, [id](const QJsonObject &position) {
        return position.value(QStringLiteral("id_equipe")).toInteger() == id;
    });
    return HttpResponse::message(200, QStringLiteral("Équipe supprimée."));
}

} // namespace kelza::devserver
