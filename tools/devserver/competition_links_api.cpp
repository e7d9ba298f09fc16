#include "competition_links_api.h"

#include "competitions.h"
#include "json_fields.h"
#include "store_tables.h"
#include "users.h"

#include <QUrlQuery>

#include <algorithm>

namespace kelza::devserver {

namespace {

bool containsText(const QString &text, const QString &part)
{
    return part.isEmpty() || text.contains(part, Qt::CaseInsensitive);
}

QJsonObject teamItem(const RecordStore &store, const QJsonObject &team)
{
    const QJsonObject owner = users::currentRef(store, team.value(QStringLiteral("owner"))).toObject();
    return {{QStringLiteral("id"), team.value(QStringLiteral("id"))},
            {QStringLiteral("nom"), team.value(QStringLiteral("nom"))},
            {QStringLiteral("lieu"), team.value(QStringLiteral("lieu"))},
            {QStringLiteral("logo"), team.value(QStringLiteral("logo"))},
            {QStringLiteral("owner"),
             QJsonObject{{QStringLiteral("id"), owner.value(QStringLiteral("id"))},
                         {QStringLiteral("nom"), owner.value(QStringLiteral("nom"))},
                         {QStringLiteral("prenoms"), owner.value(QStringLiteral("prenoms"))}}}};
}

QJsonObject fieldItem(const QJsonObject &field)
{
    return {{QStringLiteral("id"), field.value(QStringLiteral("id"))},
            {QStringLiteral("nom_terrain"), field.value(QStringLiteral("nom_terrain"))},
            {QStringLiteral("lieu"), field.value(QStringLiteral("lieu"))},
            {QStringLiteral("photo"), field.value(QStringLiteral("photo"))}};
}

// The official posts the user holds, in the order of competitions::officialPosts.
QStringList officialPostsOf(const RecordStore &store, qint64 userId)
{
    QStringList posts;
    for (const QJsonObject &position : store.all(tables::positions)) {
        const QString post = position.value(QStringLiteral("poste")).toString();
        if (intOf(position, QStringLiteral("id_utilisateur")) == userId && competitions::officialPosts.contains(post) &&
            !posts.contains(post))
            posts.append(post);
    }
    std::sort(posts.begin(), posts.end(), [](const QString &a, const QString &b) {
        return competitions::officialPosts.indexOf(a) < competitions::officialPosts.indexOf(b);
    });
    return posts;
}

// The ids of the users who play in the team ("Joueurs" posts), in the order they joined.
QList<qint64> playersOf(const RecordStore &store, qint64 teamId)
{
    QList<qint64> players;
    for (const QJsonObject &position : store.all(tables::positions)) {
        const qint64 userId = intOf(position, QStringLiteral("id_utilisateur"));
        if (intOf(position, QStringLiteral("id_equipe")) == teamId &&
            position.value(QStringLiteral("type")).toString() == QLatin1String("Joueurs") && !players.contains(userId))
            players.append(userId);
    }
    return players;
}

QString playerPost(const RecordStore &store, qint64 teamId, qint64 userId)
{
    const auto position = store.findFirst(tables::positions, [&](const QJsonObject &p) {
        return intOf(p, QStringLiteral("id_equipe")) == teamId && intOf(p, QStringLiteral("id_utilisateur")) == userId;
    });
    return position ? position->value(QStringLiteral("poste")).toString() : QString();
}

// A page holding every item.
QJsonObject wholePage(const QJsonArray &items)
{
    return {{QStringLiteral("current_page"), 1},
            {QStringLiteral("data"), items},
            {QStringLiteral("last_page"), 1},
            {QStringLiteral("per_page"), std::max<qsizetype>(items.size(), 1)},
            {QStringLiteral("total"), items.size()}};
}

bool isSelected(const RecordStore &store, qint64 competitionId, qint64 teamId, qint64 userId)
{
    return store
        .findFirst(competitions::selectionsTable,
                   [&](const QJsonObject &row) {
                       return intOf(row, QStringLiteral("id_competition")) == competitionId &&
                           intOf(row, QStringLiteral("id_equipe")) == teamId &&
                           intOf(row, QStringLiteral("id_utilisateur")) == userId;
                   })
        .has_value();
}

// The competition and the team of a selection request, or the refusal: either missing,
// or the team not registered in the competition.
struct SelectionTarget
{
    QJsonObject competition;
    QJsonObject team;
    std::optional<HttpResponse> refusal;
};

SelectionTarget selectionTarget(const RecordStore &store, const ApiCall &call)
{
    SelectionTarget target;
    const auto competition = store.find(competitions::table, call.ids.at(0));
    const auto team = store.find(tables::teams, call.ids.at(1));
    if (!competition)
        target.refusal = competitions::notFound();
    else if (!team)
        target.refusal = HttpResponse::message(404, QStringLiteral("Équipe introuvable."));
    else if (!competitions::teamIds(*competition).contains(recordId(*team)))
        target.refusal =
            HttpResponse::message(404, QStringLiteral("Cette équipe n'est pas inscrite à cette compétition."));
    else
        target = {*competition, *team, std::nullopt};
    return target;
}

// The refusal of a change of the selection: only the team's manager (or an
// administrator) changes it, and only while the organiser keeps it open.
std::optional<HttpResponse> refuseSelectionChange(const SelectionTarget &target, const ApiCall &call)
{
    if (target.refusal)
        return target.refusal;
    if (intOf(target.team, QStringLiteral("id_utilisateur")) != call.userId() && !users::isAdmin(call.user))
        return HttpResponse::message(403,
                                     QStringLiteral("Seul le responsable de l'équipe peut modifier sa sélection."));
    if (target.competition.value(QStringLiteral("selection")).toInt() == 0)
        return HttpResponse::message(422, QStringLiteral("La sélection est fermée : l'organisateur doit l'ouvrir."));
    return std::nullopt;
}

} // namespace

void CompetitionLinksApi::registerRoutes(Router &router)
{
    for (const QString &type : {teamsType, fieldsType, usersType}) {
        router.add("GET", QStringLiteral("/competitions/{id}/resources/") + type, Access::SignedIn,
                   [this, type](const ApiCall &call) { return resources(call, type); });
        router.add("POST", QStringLiteral("/competitions/{id}/resources/%1/{id}").arg(type), Access::SignedIn,
                   [this, type](const ApiCall &call) { return toggle(call, type); });
    }
    router.add("GET", QStringLiteral("/competitions/{id}/teams/{id}/selections"), Access::SignedIn,
               [this](const ApiCall &call) { return selection(call); });
    router.add("POST", QStringLiteral("/competitions/{id}/teams/{id}/selection"), Access::SignedIn,
               [this](const ApiCall &call) { return select(call); });
    router.add("DELETE", QStringLiteral("/competitions/{id}/teams/{id}/selection/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return unselect(call); });
}

QJsonArray CompetitionLinksApi::candidates(const QString &type, const QUrlQuery &query) const
{
    auto asked = [&query](const char *key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
    };
    const QString name = asked("nom");
    QList<QJsonObject> items;
    if (type == teamsType) {
        for (const QJsonObject &team : m_context.store.all(tables::teams)) {
            if (containsText(team.value(QStringLiteral("nom")).toString(), name))
                items.append(teamItem(m_context.store, team));
        }
    } else if (type == fieldsType) {
        for (const QJsonObject &field : m_context.store.all(tables::fields)) {
            if (containsText(field.value(QStringLiteral("nom_terrain")).toString(), name) ||
                containsText(field.value(QStringLiteral("lieu")).toString(), name))
                items.append(fieldItem(field));
        }
    } else {
        const QString genre = asked("genre");
        const QString post = asked("poste");
        const QDate today = m_context.now().date();
        for (const QJsonObject &user : m_context.store.all(users::table)) {
            const QStringList posts = officialPostsOf(m_context.store, recordId(user));
            const QString nom = user.value(QStringLiteral("nom")).toString();
            const QString prenoms = user.value(QStringLiteral("prenoms")).toString();
            if (posts.isEmpty() || (!post.isEmpty() && !posts.contains(post)) ||
                (!genre.isEmpty() && user.value(QStringLiteral("genre")).toString() != genre) ||
                !(containsText(nom + QLatin1Char(' ') + prenoms, name) ||
                  containsText(prenoms + QLatin1Char(' ') + nom, name)))
                continue;
            QJsonObject item = users::personRef(user);
            item.insert(QStringLiteral("genre"), user.value(QStringLiteral("genre")));
            item.insert(QStringLiteral("poste"), post.isEmpty() ? posts.first() : post);
            item.insert(QStringLiteral("age"), competitions::age(user, today));
            items.append(item);
        }
    }
    const QString key = type == fieldsType ? QStringLiteral("nom_terrain") : QStringLiteral("nom");
    std::stable_sort(items.begin(), items.end(), [&key](const QJsonObject &a, const QJsonObject &b) {
        return QString::localeAwareCompare(a.value(key).toString(), b.value(key).toString()) < 0;
    });
    QJsonArray list;
    for (const QJsonObject &item : items)
        list.append(item);
    return list;
}

QList<qint64> CompetitionLinksApi::linkedIds(const QJsonObject &competition, const QString &type) const
{
    if (type == teamsType)
        return competitions::teamIds(competition);
    QList<qint64> ids;
    if (type == fieldsType) {
        for (const QJsonValue &field : competition.value(QStringLiteral("fields")).toArray())
            ids.append(field.toObject().value(QStringLiteral("id")).toInteger());
        return ids;
    }
    for (const QJsonObject &link : m_context.store.all(competitions::participantsTable)) {
        if (intOf(link, QStringLiteral("id_competition")) == recordId(competition))
            ids.append(intOf(link, QStringLiteral("id_utilisateur")));
    }
    return ids;
}

HttpResponse CompetitionLinksApi::resources(const ApiCall &call, const QString &type) const
{
    const auto competition = m_context.store.find(competitions::table, call.ids.first());
    if (!competition)
        return competitions::notFound();
    QJsonObject linked;
    for (const qint64 id : linkedIds(*competition, type))
        linked.insert(QString::number(id), 1);
    return HttpResponse::json(200,
                              QJsonObject{{QStringLiteral("linked"), linked},
                                          {QStringLiteral("items"), wholePage(candidates(type, call.request.query))}});
}

HttpResponse CompetitionLinksApi::toggle(const ApiCall &call, const QString &type)
{
    auto competition = m_context.store.find(competitions::table, call.ids.at(0));
    if (!competition)
        return competitions::notFound();
    if (!competitions::mayManage(*competition, call.user))
        return HttpResponse::message(403, QStringLiteral("Seul l'organisateur de la compétition peut faire cela."));
    const qint64 resourceId = call.ids.at(1);
    const qint64 competitionId = recordId(*competition);
    const QString resourceTable = type == teamsType ? tables::teams
        : type == fieldsType                        ? tables::fields
                                                    : users::table;
    const auto resource = m_context.store.find(resourceTable, resourceId);
    if (!resource)
        return HttpResponse::message(404, QStringLiteral("Ressource introuvable."));

    const bool wasLinked = linkedIds(*competition, type).contains(resourceId);
    if (type == teamsType && !wasLinked) {
        if (const auto refusal = competitions::teamRefusal(m_context.store, *competition, *resource))
            return HttpResponse::validation(QStringLiteral("id_equipe"), *refusal);
    }
    // A team with matches in the competition stays, so that its standings row goes with them.
    if (type == teamsType && wasLinked && competitions::playsIn(m_context.store, competitionId, resourceId))
        return HttpResponse::validation(
            QStringLiteral("id_equipe"),
            QStringLiteral("Cette équipe a des matchs dans la compétition : elle ne peut pas en être retirée."));
    if (type == usersType) {
        if (wasLinked) {
            m_context.store.removeIf(competitions::participantsTable, [&](const QJsonObject &link) {
                return intOf(link, QStringLiteral("id_competition")) == competitionId &&
                    intOf(link, QStringLiteral("id_utilisateur")) == resourceId;
            });
        } else {
            m_context.store.insert(competitions::participantsTable,
                                   {{QStringLiteral("id_competition"), competitionId},
                                    {QStringLiteral("id_utilisateur"), resourceId},
                                    {QStringLiteral("created_at"), m_context.nowText()}});
        }
    } else {
        const QString key = type == teamsType ? QStringLiteral("teams") : QStringLiteral("fields");
        QJsonArray links;
        for (const QJsonValue &link : competition->value(key).toArray()) {
            if (link.toObject().value(QStringLiteral("id")).toInteger() != resourceId)
                links.append(link);
        }
        if (!wasLinked) {
            links.append(type == teamsType
                             ? QJsonObject{{QStringLiteral("id"), resourceId},
                                           {QStringLiteral("nom"), resource->value(QStringLiteral("nom"))},
                                           {QStringLiteral("logo"), resource->value(QStringLiteral("logo"))}}
                             : fieldItem(*resource));
        } else if (type == teamsType) {
            // A team that leaves takes its players' selection with it.
            m_context.store.removeIf(competitions::selectionsTable, [&](const QJsonObject &row) {
                return intOf(row, QStringLiteral("id_competition")) == competitionId &&
                    intOf(row, QStringLiteral("id_equipe")) == resourceId;
            });
        }
        competition->insert(key, links);
        competitions::touch(m_context, *competition);
    }
    return HttpResponse::json(200,
                              QJsonObject{{QStringLiteral("linked"), !wasLinked},
                                          {QStringLiteral("message"),
                                           wasLinked ? QStringLiteral("Retiré de la compétition.")
                                                     : QStringLiteral("Ajouté à la compétition.")}});
}

HttpResponse CompetitionLinksApi::selection(const ApiCall &call) const
{
    const SelectionTarget target = selectionTarget(m_context.store, call);
    if (target.refusal)
        return *target.refusal;
    const qint64 competitionId = recordId(target.competition);
    const qint64 teamId = recordId(target.team);
    const QJsonObject manager = m_context.store.find(users::table, intOf(target.team, QStringLiteral("id_utilisateur")))
                                    .value_or(QJsonObject());
    const QDate today = m_context.now().date();
    QJsonArray players;
    for (const qint64 userId : playersOf(m_context.store, teamId)) {
        const auto user = m_context.store.find(users::table, userId);
        if (!user)
            continue;
        QJsonObject player = users::personRef(*user);
        const QString post = playerPost(m_context.store, teamId, userId);
        player.insert(QStringLiteral("poste"), post.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(post));
        player.insert(QStringLiteral("age"), competitions::age(*user, today));
        player.insert(QStringLiteral("statut"), isSelected(m_context.store, competitionId, teamId, userId) ? 1 : 0);
        players.append(player);
    }
    return HttpResponse::json(
        200,
        QJsonObject{{QStringLiteral("team"),
                     QJsonObject{{QStringLiteral("id"), teamId},
                                 {QStringLiteral("nom"), target.team.value(QStringLiteral("nom"))},
                                 {QStringLiteral("logo"), target.team.value(QStringLiteral("logo"))},
                                 {QStringLiteral("lieu"), target.team.value(QStringLiteral("lieu"))}}},
                    {QStringLiteral("responsable"),
                     QJsonObject{{QStringLiteral("id"), manager.value(QStringLiteral("id"))},
                                 {QStringLiteral("nom"), manager.value(QStringLiteral("nom"))},
                                 {QStringLiteral("prenoms"), manager.value(QStringLiteral("prenoms"))},
                                 {QStringLiteral("telephone"), manager.value(QStringLiteral("telephone"))},
                                 {QStringLiteral("email"), manager.value(QStringLiteral("email"))}}},
                    {QStringLiteral("competition"),
                     QJsonObject{{QStringLiteral("id"), competitionId},
                                 {QStringLiteral("nom"), target.competition.value(QStringLiteral("nom"))},
                                 {QStringLiteral("selection"), target.competition.value(QStringLiteral("selection"))}}},
                    {QStringLiteral("is_owner"), intOf(target.team, QStringLiteral("id_utilisateur")) == call.userId()},
                    {QStringLiteral("joueurs"), players}});
}

HttpResponse CompetitionLinksApi::select(const ApiCall &call)
{
    const SelectionTarget target = selectionTarget(m_context.store, call);
    if (auto refusal = refuseSelectionChange(target, call))
        return *refusal;
    const qint64 competitionId = recordId(target.competition);
    const qint64 teamId = recordId(target.team);
    const qint64 userId = intOf(call.body(), QStringLiteral("id_utilisateur"));
    if (!playersOf(m_context.store, teamId).contains(userId))
        return HttpResponse::validation(QStringLiteral("id_utilisateur"),
                                        QStringLiteral("Ce joueur n'appartient pas à l'équipe."));
    if (isSelected(m_context.store, competitionId, teamId, userId))
        return HttpResponse::message(200, QStringLiteral("Ce joueur est déjà sélectionné."));
    m_context.store.insert(competitions::selectionsTable,
                           {{QStringLiteral("id_competition"), competitionId},
                            {QStringLiteral("id_equipe"), teamId},
                            {QStringLiteral("id_utilisateur"), userId},
                            {QStringLiteral("created_at"), m_context.nowText()}});
    return HttpResponse::message(201, QStringLiteral("Joueur sélectionné."));
}

HttpResponse CompetitionLinksApi::unselect(const ApiCall &call)
{
    const SelectionTarget target = selectionTarget(m_context.store, call);
    if (auto refusal = refuseSelectionChange(target, call))
        return *refusal;
    const qint64 competitionId = recordId(target.competition);
    const qint64 teamId = recordId(target.team);
    const qint64 userId = call.ids.at(2);
    const int removed = m_context.store.removeIf(competitions::selectionsTable, [&](const QJsonObject &row) {
        return intOf(row, QStringLiteral("id_competition")) == competitionId &&
            intOf(row, QStringLiteral("id_equipe")) == teamId && intOf(row, QStringLiteral("id_utilisateur")) == userId;
    });
    if (removed == 0)
        return HttpResponse::message(404, QStringLiteral("Ce joueur n'est pas dans la sélection."));
    return HttpResponse::message(200, QStringLiteral("Joueur retiré de la sélection."));
}

} // namespace kelza::devserver
