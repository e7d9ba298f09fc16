#include "teams_api.h"

#include "page_text.h"
#include "team_roster.h"
#include "upload_parts.h"
#include "users.h"

namespace kelza::devserver {

namespace {

HttpResponse teamNotFound()
{
    return HttpResponse::message(404, QStringLiteral("Équipe introuvable."));
}

bool mayEditTeam(const QJsonObject &team, const ApiCall &call)
{
    return team.value(QStringLiteral("id_utilisateur")).toInteger() == call.userId() || users::isAdmin(call.user);
}

// "lieu" as sent: a non-empty text, or null.
QJsonValue place(const QJsonObject &body)
{
    const QString lieu = body.value(QStringLiteral("lieu")).toString().trimmed();
    return lieu.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(lieu);
}

// The membership fields a client may set, besides the user and the post.
const QStringList membershipFields = {
    QStringLiteral("categorie"),         QStringLiteral("type"),   QStringLiteral("pied_fort"),
    QStringLiteral("numero_de_maillot"), QStringLiteral("taille"), QStringLiteral("poids"),
    QStringLiteral("nationalite"),
};

} // namespace

RouteHandler TeamsApi::editing(HttpResponse (TeamsApi::*handler)(const ApiCall &, QJsonObject))
{
    return [this, handler](const ApiCall &call) {
        const auto team = m_context.store.find(table, call.ids.first());
        if (!team)
            return teamNotFound();
        if (!mayEditTeam(*team, call))
            return HttpResponse::forbidden();
        return (this->*handler)(call, *team);
    };
}

QJsonObject TeamsApi::shownFields(const QJsonObject &team, const QJsonObject &, const RecordStore &store)
{
    return withFields(team_roster::memberCountFields(store, team), users::ownerNow(store, team));
}

QJsonObject TeamsApi::shown(const QJsonObject &team) const
{
    return withFields(team, shownFields(team, {}, m_context.store));
}

void TeamsApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/teams/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return detail(call); });
    router.add("GET", QStringLiteral("/teams/{id}/members"), Access::SignedIn,
               [this](const ApiCall &call) { return members(call); });
    router.add("POST", QStringLiteral("/teams"), Access::SignedIn,
               [this](const ApiCall &call) { return create(call); });
    router.add("PUT", QStringLiteral("/teams/{id}"), Access::SignedIn, editing(&TeamsApi::update));
    router.add("DELETE", QStringLiteral("/teams/{id}"), Access::SignedIn, editing(&TeamsApi::remove));
    router.add("POST", QStringLiteral("/teams/{id}/logo"), Access::SignedIn, editing(&TeamsApi::uploadLogo));
    router.add("POST", QStringLiteral("/teams/{id}/members"), Access::SignedIn, editing(&TeamsApi::addMember));
    router.add("DELETE", QStringLiteral("/teams/{id}/members"), Access::SignedIn, editing(&TeamsApi::removeMember));
    m_figures.registerRoutes(router);
}

QJsonArray TeamsApi::memberList(qint64 teamId) const
{
    const QList<qint64> memberIds = team_roster::memberIds(m_context.store, teamId);
    QJsonArray list;
    for (const qint64 userId : memberIds) {
        auto user = m_context.store.find(users::table, userId);
        if (!user)
            continue;
        // The posts in this team first: a list of posts too long for an answer keeps them.
        QJsonArray inTeam;
        QJsonArray elsewhere;
        for (QJsonObject position : m_context.store.all(positionsTable)) {
            if (position.value(QStringLiteral("id_utilisateur")).toInteger() != userId)
                continue;
            const qint64 positionTeam = position.value(QStringLiteral("id_equipe")).toInteger();
            if (const auto team = m_context.store.find(table, positionTeam)) {
                position.insert(QStringLiteral("team"),
                                QJsonObject{{QStringLiteral("id"), team->value(QStringLiteral("id"))},
                                            {QStringLiteral("nom"), team->value(QStringLiteral("nom"))},
                                            {QStringLiteral("logo"), team->value(QStringLiteral("logo"))}});
            }
            (positionTeam == teamId ? inTeam : elsewhere).append(position);
        }
        for (const QJsonValue &position : std::as_const(elsewhere))
            inTeam.append(position);
        user->insert(QStringLiteral("positions"), inTeam);
        list.append(*user);
    }
    return list;
}

HttpResponse TeamsApi::detail(const ApiCall &call) const
{
    auto team = m_context.store.find(table, call.ids.first());
    if (!team)
        return teamNotFound();
    team->insert(QStringLiteral("members"), memberList(call.ids.first()));
    return HttpResponse::json(200, shown(*team));
}

HttpResponse TeamsApi::members(const ApiCall &call) const
{
    if (!m_context.store.find(table, call.ids.first()))
        return teamNotFound();
    return HttpResponse::json(200, memberList(call.ids.first()));
}

HttpResponse TeamsApi::create(const ApiCall &call)
{
    if (!users::isManager(call.user))
        return HttpResponse::forbidden();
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

HttpResponse TeamsApi::update(const ApiCall &call, QJsonObject team)
{
    const QJsonObject body = call.body();
    if (body.contains(QStringLiteral("nom"))) {
        const QString nom = body.value(QStringLiteral("nom")).toString().trimmed();
        if (nom.isEmpty())
            return HttpResponse::validation(QStringLiteral("nom"), QStringLiteral("Le nom de l'équipe est requis."));
        team.insert(QStringLiteral("nom"), nom);
    }
    if (body.contains(QStringLiteral("lieu")))
        team.insert(QStringLiteral("lieu"), place(body));
    team.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, team);
    return HttpResponse::json(200, shown(team));
}

HttpResponse TeamsApi::remove(const ApiCall &call, QJsonObject team)
{
    const qint64 id = call.ids.first();
    m_context.store.remove(table, id);
    m_context.store.removeIf(positionsTable, [id](const QJsonObject &position) {
        return position.value(QStringLiteral("id_equipe")).toInteger() == id;
    });
    return HttpResponse::message(200, QStringLiteral("Équipe supprimée."));
}

HttpResponse TeamsApi::uploadLogo(const ApiCall &call, QJsonObject team)
{
    if (m_mediaRoot.isEmpty())
        return HttpResponse::message(503, QStringLiteral("Le stockage des fichiers n'est pas disponible."));
    const std::optional<QByteArray> logo = filePart(call.request, "logo");
    if (!logo || logo->isEmpty())
        return HttpResponse::validation(QStringLiteral("logo"), QStringLiteral("Le logo est requis."));
    if (logo->size() > maxLogoBytes)
        return HttpResponse::validation(QStringLiteral("logo"), QStringLiteral("Le logo ne doit pas dépasser 2 Mo."));
    const QString extension = imageExtension(*logo);
    if (extension.isEmpty())
        return HttpResponse::validation(QStringLiteral("logo"),
                                        QStringLiteral("Le logo doit être une image PNG, JPEG, GIF ou WebP."));

    // The stored name comes from the team id, the time and the detected type only.
    const qint64 teamId = recordId(team);
    const QString relativePath =
        QStringLiteral("teams/logo_%1_%2.%3").arg(teamId).arg(m_context.now().toMSecsSinceEpoch()).arg(extension);
    if (!storeMediaFile(m_mediaRoot, relativePath, *logo))
        return HttpResponse::message(500, QStringLiteral("Le logo n'a pas pu être enregistré."));

    team.insert(QStringLiteral("logo"), relativePath);
    team.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, team);
    return HttpResponse::json(200, shown(team));
}

HttpResponse TeamsApi::addMember(const ApiCall &call, QJsonObject team)
{
    const QJsonObject body = call.body();
    const qint64 userId = body.value(QStringLiteral("id_utilisateur")).toInteger();
    if (!m_context.store.find(users::table, userId))
        return HttpResponse::validation(QStringLiteral("id_utilisateur"), QStringLiteral("Utilisateur introuvable."));
    const QString poste = body.value(QStringLiteral("poste")).toString().trimmed();
    if (poste.isEmpty())
        return HttpResponse::validation(QStringLiteral("poste"), QStringLiteral("Le poste est requis."));
    for (const QString &field : membershipFields) {
        if (body.value(field).isArray() || body.value(field).isObject())
            return HttpResponse::validation(field, QStringLiteral("Cette valeur doit être un texte ou un nombre."));
    }

    const qint64 teamId = recordId(team);
    std::optional<QJsonObject> position = m_context.store.findFirst(positionsTable, [&](const QJsonObject &p) {
        return p.value(QStringLiteral("id_equipe")).toInteger() == teamId &&
            p.value(QStringLiteral("id_utilisateur")).toInteger() == userId;
    });
    const bool added = !position;
    QJsonObject record = position.value_or(QJsonObject{{QStringLiteral("id_utilisateur"), userId},
                                                       {QStringLiteral("id_equipe"), teamId},
                                                       {QStringLiteral("statut"), 1},
                                                       {QStringLiteral("created_at"), m_context.nowText()}});
    record.insert(QStringLiteral("poste"), poste);
    for (const QString &field : membershipFields) {
        if (body.contains(field))
            record.insert(field, body.value(field));
    }
    record.insert(QStringLiteral("updated_at"), m_context.nowText());
    if (added)
        record = m_context.store.insert(positionsTable, record);
    else
        m_context.store.replace(positionsTable, record);
    touchMembers(team);
    return HttpResponse::json(
        added ? 201 : 200,
        QJsonObject{{QStringLiteral("message"),
                     added ? QStringLiteral("Membre ajouté.") : QStringLiteral("Membre mis à jour.")},
                    {QStringLiteral("position"), record}});
}

HttpResponse TeamsApi::removeMember(const ApiCall &call, QJsonObject team)
{
    const qint64 teamId = recordId(team);
    const qint64 userId = call.body().value(QStringLiteral("id_utilisateur")).toInteger();
    const int removed = m_context.store.removeIf(positionsTable, [&](const QJsonObject &p) {
        return p.value(QStringLiteral("id_equipe")).toInteger() == teamId &&
            p.value(QStringLiteral("id_utilisateur")).toInteger() == userId;
    });
    if (removed == 0)
        return HttpResponse::message(404, QStringLiteral("Ce membre n'appartient pas à l'équipe."));
    touchMembers(team);
    return HttpResponse::message(200, QStringLiteral("Membre retiré."));
}

void TeamsApi::touchMembers(QJsonObject team)
{
    team.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, team_roster::withMemberCount(m_context.store, team));
}

} // namespace kelza::devserver
