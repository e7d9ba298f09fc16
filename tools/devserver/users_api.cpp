#include "users_api.h"

#include "demo_careers.h"
#include "json_fields.h"
#include "matches.h"
#include "paging.h"
#include "player_figures.h"
#include "store_tables.h"
#include "users.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace kelza::devserver {

namespace {

HttpResponse userNotFound()
{
    return HttpResponse::message(404, QStringLiteral("Utilisateur introuvable."));
}

QString textOf(const QJsonObject &object, const QString &key)
{
    return object.value(key).toString();
}

// Whether the search text is in the user's names (either order) or e-mail, any case.
bool matchesSearch(const QJsonObject &user, const QString &search)
{
    const QString nom = textOf(user, QStringLiteral("nom"));
    const QString prenoms = textOf(user, QStringLiteral("prenoms"));
    const QStringList haystack{nom + QLatin1Char(' ') + prenoms, prenoms + QLatin1Char(' ') + nom,
                               textOf(user, QStringLiteral("email"))};
    return std::any_of(haystack.cbegin(), haystack.cend(),
                       [&search](const QString &text) { return text.contains(search, Qt::CaseInsensitive); });
}

// Whether one of the memberships has `value` under `key`.
bool anyMembershipHas(const QJsonArray &positions, const QString &key, const QString &value)
{
    return std::any_of(positions.cbegin(), positions.cend(),
                       [&](const QJsonValue &position) { return textOf(position.toObject(), key) == value; });
}

} // namespace

void UsersApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/users"), Access::SignedIn, [this](const ApiCall &call) { return list(call); });
    router.add("GET", QStringLiteral("/users/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return detail(call); });
    router.add("GET", QStringLiteral("/users/{id}/positions"), Access::SignedIn,
               [this](const ApiCall &call) { return positions(call); });
    router.add("GET", QStringLiteral("/users/{id}/performances"), Access::SignedIn,
               [this](const ApiCall &call) { return performances(call); });
    router.add("POST", QStringLiteral("/users/{id}/performances"), Access::SignedIn,
               [this](const ApiCall &call) { return addPerformance(call); });
    router.add("GET", QStringLiteral("/users/{id}/statistics"), Access::SignedIn,
               [this](const ApiCall &call) { return statistics(call); });
}

QJsonArray UsersApi::positionsOf(qint64 userId) const
{
    QJsonArray list;
    for (QJsonObject position : m_context.store.all(positionsTable)) {
        if (intOf(position, QStringLiteral("id_utilisateur")) != userId)
            continue;
        if (const auto team = m_context.store.find(tables::teams, intOf(position, QStringLiteral("id_equipe")))) {
            position.insert(QStringLiteral("team"),
                            QJsonObject{{QStringLiteral("id"), team->value(QStringLiteral("id"))},
                                        {QStringLiteral("nom"), team->value(QStringLiteral("nom"))},
                                        {QStringLiteral("logo"), team->value(QStringLiteral("logo"))}});
        }
        list.append(position);
    }
    return list;
}

QJsonObject UsersApi::withPositions(QJsonObject user) const
{
    user.insert(QStringLiteral("positions"), positionsOf(recordId(user)));
    return user;
}

HttpResponse UsersApi::list(const ApiCall &call) const
{
    const QUrlQuery &query = call.request.query;
    const QString search = query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded).trimmed();
    const QString genre = query.queryItemValue(QStringLiteral("genre"), QUrl::FullyDecoded);
    const QString poste = query.queryItemValue(QStringLiteral("poste"), QUrl::FullyDecoded);
    const QString categorie = query.queryItemValue(QStringLiteral("categorie"), QUrl::FullyDecoded);

    QList<QJsonObject> found;
    for (const QJsonObject &user : m_context.store.all(users::table)) {
        if (!search.isEmpty() && !matchesSearch(user, search))
            continue;
        if (!genre.isEmpty() && textOf(user, QStringLiteral("genre")) != genre)
            continue;
        const QJsonObject full = withPositions(user);
        const QJsonArray positions = full.value(QStringLiteral("positions")).toArray();
        if (!poste.isEmpty() && !anyMembershipHas(positions, QStringLiteral("poste"), poste))
            continue;
        if (!categorie.isEmpty() && !anyMembershipHas(positions, QStringLiteral("categorie"), categorie))
            continue;
        found.append(full);
    }
    // By name, then first names, then id: a stable order for paging.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const int byName =
            QString::localeAwareCompare(textOf(a, QStringLiteral("nom")), textOf(b, QStringLiteral("nom")));
        if (byName != 0)
            return byName < 0;
        const int byFirst =
            QString::localeAwareCompare(textOf(a, QStringLiteral("prenoms")), textOf(b, QStringLiteral("prenoms")));
        if (byFirst != 0)
            return byFirst < 0;
        return recordId(a) < recordId(b);
    });
    QJsonArray all;
    for (const QJsonObject &user : std::as_const(found))
        all.append(user);
    // "per_page" asks for pages of up to 100 users (the officials lookup asks for 100).
    bool ok = false;
    const int asked = query.queryItemValue(QStringLiteral("per_page")).toInt(&ok);
    return HttpResponse::json(200,
                              itemsPage(all, requestedPage(query), ok && asked >= 1 && asked <= 100 ? asked : perPage));
}

HttpResponse UsersApi::detail(const ApiCall &call) const
{
    const auto user = m_context.store.find(users::table, call.ids.first());
    if (!user)
        return userNotFound();
    return HttpResponse::json(200, withPositions(*user));
}

HttpResponse UsersApi::positions(const ApiCall &call) const
{
    if (!m_context.store.find(users::table, call.ids.first()))
        return userNotFound();
    return HttpResponse::json(200, positionsOf(call.ids.first()));
}

HttpResponse UsersApi::performances(const ApiCall &call) const
{
    const qint64 userId = call.ids.first();
    if (!m_context.store.find(users::table, userId))
        return userNotFound();
    QList<QJsonObject> skills;
    for (const QJsonObject &skill : m_context.store.all(skillsTable))
        if (intOf(skill, QStringLiteral("id_utilisateur")) == userId)
            skills.append(skill);
    player_figures::sortNewestFirst(skills);
    QJsonArray all;
    for (const QJsonObject &skill : std::as_const(skills))
        all.append(skill);
    return HttpResponse::json(200, itemsPage(all, requestedPage(call.request.query), perPage));
}

HttpResponse UsersApi::addPerformance(const ApiCall &call)
{
    const qint64 userId = call.ids.first();
    if (!m_context.store.find(users::table, userId))
        return userNotFound();
    const QJsonObject body = call.body();
    const qint64 teamId = intOf(body, QStringLiteral("id_equipe"));
    const auto team = m_context.store.find(tables::teams, teamId);
    if (!team)
        return HttpResponse::validation(QStringLiteral("id_equipe"), QStringLiteral("L'équipe est introuvable."));
    const bool leads = intOf(*team, QStringLiteral("id_utilisateur")) == call.userId();
    if (!leads && !users::isAdmin(call.user))
        return HttpResponse::forbidden();
    const QString performance = textOf(body, QStringLiteral("performance")).trimmed();
    if (performance.isEmpty())
        return HttpResponse::validation(QStringLiteral("performance"), QStringLiteral("La performance est requise."));
    const QJsonValue value = body.value(QStringLiteral("valeur"));
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < 0 || value.toDouble() > 100)
        return HttpResponse::validation(QStringLiteral("valeur"),
                                        QStringLiteral("La valeur doit être un nombre de 0 à 100."));
    const auto optionalText = [&body](const QString &key) {
        const QString text = textOf(body, key).trimmed();
        return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
    };
    const QJsonValue activity = body.value(QStringLiteral("id_activite"));
    const QJsonObject skill = m_context.store.insert(
        skillsTable,
        {{QStringLiteral("id_utilisateur"), userId},
         {QStringLiteral("id_activite"), activity.isDouble() ? QJsonValue(activity.toInteger()) : QJsonValue()},
         {QStringLiteral("id_equipe"), teamId},
         {QStringLiteral("performance"), performance},
         {QStringLiteral("valeur"), value.toDouble()},
         {QStringLiteral("categorie"), optionalText(QStringLiteral("categorie"))},
         {QStringLiteral("type"), optionalText(QStringLiteral("type"))},
         {QStringLiteral("created_at"), m_context.nowText()}});
    return HttpResponse::json(201, skill);
}

HttpResponse UsersApi::statistics(const ApiCall &call) const
{
    const qint64 userId = call.ids.first();
    if (!m_context.store.find(users::table, userId))
        return userNotFound();
    int goals = 0;
    int matches = 0;
    QMap<QString, int> byType;
    QList<QJsonObject> recent;
    for (const QJsonObject &match : m_context.store.all(matches::table)) {
        bool played = false;
        for (const QJsonValue &value : match.value(QStringLiteral("game_events")).toArray()) {
            const QJsonObject event = value.toObject();
            if (intOf(event, QStringLiteral("id_utilisateur")) != userId)
                continue;
            recent.append(demo_careers::eventItem(m_context.store, event, match));
            if (!player_figures::counts(event))
                continue;
            played = true;
            const QString kind = textOf(event, QStringLiteral("jeu"));
            byType[kind] += 1;
            if (kind == player_figures::goalEvent)
                ++goals;
        }
        if (played)
            ++matches;
    }
    recent.append(demo_careers::eventsOutsideMatches(m_context.store, userId));
    QJsonObject eventsByType;
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        eventsByType.insert(it.key(), it.value());
    QJsonArray recentEvents;
    for (qsizetype i = recent.size() - 1; i >= 0 && recentEvents.size() < 10; --i)
        recentEvents.append(recent.at(i));
    QList<qint64> teams;
    for (const QJsonValue &position : positionsOf(userId)) {
        const qint64 teamId = intOf(position.toObject(), QStringLiteral("id_equipe"));
        if (!teams.contains(teamId))
            teams.append(teamId);
    }
    QJsonArray skills;
    for (const QJsonObject &skill : m_context.store.all(skillsTable))
        if (intOf(skill, QStringLiteral("id_utilisateur")) == userId)
            skills.append(skill);
    return HttpResponse::json(200,
                              QJsonObject{{QStringLiteral("total_goals"), goals},
                                          {QStringLiteral("total_matches"), matches},
                                          {QStringLiteral("teams_count"), int(teams.size())},
                                          {QStringLiteral("events_by_type"), eventsByType},
                                          {QStringLiteral("recent_events"), recentEvents},
                                          {QStringLiteral("skills"), skills}});
}

} // namespace kelza::devserver
