#include "team_figures_api.h"

#include "json_fields.h"
#include "matches.h"
#include "page_text.h"
#include "player_figures.h"
#include "store_tables.h"
#include "team_roster.h"
#include "users.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kelza::devserver {

namespace {

constexpr int finishedMatch = 3;
constexpr int liveMatch = 1;
constexpr qsizetype recentMatchCount = 5;
constexpr qsizetype activityItemCount = 5;
constexpr qsizetype topPerformerCount = 3;

// The team's score row of a match; empty when the team has none.
QJsonObject scoreOf(const QJsonObject &match, qint64 teamId)
{
    for (const QJsonValue &row : match.value(QStringLiteral("scores")).toArray()) {
        if (intOf(row.toObject(), QStringLiteral("id_equipe")) == teamId)
            return row.toObject();
    }
    return {};
}

QJsonObject teamRefOf(const QJsonObject &team)
{
    return {{QStringLiteral("id"), team.value(QStringLiteral("id"))},
            {QStringLiteral("nom"), team.value(QStringLiteral("nom"))}};
}

} // namespace

void TeamFiguresApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/teams/{id}/statistics"), Access::SignedIn,
               [this](const ApiCall &call) { return statistics(call); });
    router.add("GET", QStringLiteral("/teams/{id}/member-stats"), Access::SignedIn,
               [this](const ApiCall &call) { return memberStats(call); });
    router.add("GET", QStringLiteral("/teams/{id}/dashboard"), Access::SignedIn,
               [this](const ApiCall &call) { return dashboard(call); });
}

HttpResponse TeamFiguresApi::statistics(const ApiCall &call) const
{
    const auto team = m_context.store.find(tables::teams, call.ids.first());
    if (!team)
        return HttpResponse::message(404, QStringLiteral("Équipe introuvable."));
    return HttpResponse::json(
        200, team_roster::withMemberCount(m_context.store, *team).value(QStringLiteral("statistics")).toObject());
}

HttpResponse TeamFiguresApi::memberStats(const ApiCall &call) const
{
    const qint64 teamId = call.ids.first();
    if (!m_context.store.find(tables::teams, teamId))
        return HttpResponse::message(404, QStringLiteral("Équipe introuvable."));
    const QList<qint64> members = memberIds(teamId);
    QMap<qint64, QJsonObject> counters;
    for (const qint64 userId : members) {
        counters.insert(userId,
                        {{QStringLiteral("buts"), 0}, {QStringLiteral("passes"), 0}, {QStringLiteral("cartons"), 0}});
    }
    for (const QJsonObject &match : m_context.store.all(matches::table)) {
        for (const QJsonValue &value : match.value(QStringLiteral("game_events")).toArray()) {
            const QJsonObject event = value.toObject();
            const qint64 userId = intOf(event, QStringLiteral("id_utilisateur"));
            if (intOf(event, QStringLiteral("id_equipe")) != teamId || !counters.contains(userId) ||
                !player_figures::counts(event))
                continue;
            const QString kind = event.value(QStringLiteral("jeu")).toString();
            QString counter;
            if (kind == player_figures::goalEvent)
                counter = QStringLiteral("buts");
            else if (kind == player_figures::assistEvent)
                counter = QStringLiteral("passes");
            else if (kind.startsWith(QLatin1String("Cartons")))
                counter = QStringLiteral("cartons");
            else
                continue;
            QJsonObject &row = counters[userId];
            row.insert(counter, intOf(row, counter) + 1);
        }
    }
    QJsonObject stats;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        stats.insert(QString::number(it.key()), it.value());

    const QSet<qint64> memberSet(members.cbegin(), members.cend());
    QList<QJsonObject> evaluations;
    for (const QJsonObject &skill : m_context.store.all(skillsTable)) {
        if (memberSet.contains(intOf(skill, QStringLiteral("id_utilisateur"))))
            evaluations.append(skill);
    }
    player_figures::sortNewestFirst(evaluations);
    QJsonArray skills;
    for (const QJsonObject &skill : std::as_const(evaluations))
        skills.append(skill);
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("stats"), stats}, {QStringLiteral("skills"), skills}});
}

HttpResponse TeamFiguresApi::dashboard(const ApiCall &call) const
{
    const qint64 teamId = call.ids.first();
    if (!m_context.store.find(tables::teams, teamId))
        return HttpResponse::message(404, QStringLiteral("Équipe introuvable."));
    const QList<QJsonObject> matches = playedMatches(teamId);
    return HttpResponse::json(200,
                              QJsonObject{
                                  {QStringLiteral("statistics"), figures(teamId, matches)},
                                  {QStringLiteral("results_by_month"), resultsByMonth(teamId, matches)},
                                  {QStringLiteral("recent_matches"), recentMatches(matches)},
                                  {QStringLiteral("activities"), activities(teamId)},
                                  {QStringLiteral("tasks"), tasks(teamId)},
                                  {QStringLiteral("category_matrix"), categoryMatrix(teamId)},
                                  {QStringLiteral("top_performers"), topPerformers(memberIds(teamId))},
                              });
}

QList<qint64> TeamFiguresApi::memberIds(qint64 teamId) const
{
    QList<qint64> ids;
    for (const QJsonObject &position : m_context.store.all(tables::positions)) {
        const qint64 userId = intOf(position, QStringLiteral("id_utilisateur"));
        if (intOf(position, QStringLiteral("id_equipe")) == teamId && !ids.contains(userId))
            ids.append(userId);
    }
    return ids;
}

QList<QJsonObject> TeamFiguresApi::playedMatches(qint64 teamId) const
{
    QList<QJsonObject> matches;
    for (const QJsonObject &match : m_context.store.all(matches::table)) {
        const int statut = match.value(QStringLiteral("statut")).toInt();
        if ((statut == finishedMatch || statut == liveMatch) && !scoreOf(match, teamId).isEmpty())
            matches.append(match);
    }
    std::stable_sort(matches.begin(), matches.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const auto when = [](const QJsonObject &m) {
            return m.value(QStringLiteral("date_debut")).toString() + m.value(QStringLiteral("heure_debut")).toString();
        };
        return when(a) > when(b);
    });
    return matches;
}

QJsonObject TeamFiguresApi::figures(qint64 teamId, const QList<QJsonObject> &matches) const
{
    qint64 played = 0, wins = 0, draws = 0, defeats = 0, scored = 0, conceded = 0, shots = 0, yellow = 0, corners = 0;
    for (const QJsonObject &match : matches) {
        if (match.value(QStringLiteral("statut")).toInt() != finishedMatch)
            continue;
        const QJsonObject score = scoreOf(match, teamId);
        const qint64 goalsFor = intOf(score, QStringLiteral("buts"));
        const qint64 goalsAgainst = intOf(score, QStringLiteral("buts_encaisses"));
        ++played;
        scored += goalsFor;
        conceded += goalsAgainst;
        wins += goalsFor > goalsAgainst ? 1 : 0;
        draws += goalsFor == goalsAgainst ? 1 : 0;
        defeats += goalsFor < goalsAgainst ? 1 : 0;
        shots += intOf(score, QStringLiteral("tires_cadres"));
        yellow += intOf(score, QStringLiteral("cartons_jaunes"));
        corners += intOf(score, QStringLiteral("corners"));
    }
    const double average = played ? std::round(100.0 * double(scored) / double(played)) / 100.0 : 0.0;
    return {{QStringLiteral("matches_played"), played},
            {QStringLiteral("wins"), wins},
            {QStringLiteral("draws"), draws},
            {QStringLiteral("defeats"), defeats},
            {QStringLiteral("goals_scored"), scored},
            {QStringLiteral("goals_conceded"), conceded},
            {QStringLiteral("shots_on_target"), shots},
            {QStringLiteral("yellow_cards"), yellow},
            {QStringLiteral("corners"), corners},
            {QStringLiteral("average_goals"), average},
            {QStringLiteral("points"), wins * 3 + draws}};
}

QJsonArray TeamFiguresApi::resultsByMonth(qint64 teamId, const QList<QJsonObject> &matches) const
{
    QMap<QString, QJsonObject> months;
    for (const QJsonObject &match : matches) {
        if (match.value(QStringLiteral("statut")).toInt() != finishedMatch)
            continue;
        const QString month = match.value(QStringLiteral("date_debut")).toString().left(7);
        const QJsonObject score = scoreOf(match, teamId);
        const qint64 goalsFor = intOf(score, QStringLiteral("buts"));
        const qint64 goalsAgainst = intOf(score, QStringLiteral("buts_encaisses"));
        QJsonObject &row = months[month];
        row.insert(QStringLiteral("month"), month);
        const QString result = goalsFor > goalsAgainst ? QStringLiteral("wins")
            : goalsFor < goalsAgainst                  ? QStringLiteral("defeats")
                                                       : QStringLiteral("draws");
        for (const QString &key : {QStringLiteral("wins"), QStringLiteral("draws"), QStringLiteral("defeats")})
            row.insert(key, intOf(row, key) + (key == result ? 1 : 0));
        row.insert(QStringLiteral("goals"), intOf(row, QStringLiteral("goals")) + goalsFor);
    }
    QJsonArray list;
    for (const QJsonObject &row : std::as_const(months))
        list.append(row);
    return list;
}

QJsonArray TeamFiguresApi::recentMatches(const QList<QJsonObject> &matches) const
{
    QJsonArray list;
    for (const QJsonObject &match : matches) {
        if (list.size() == recentMatchCount)
            break;
        const QJsonObject home = match.value(QStringLiteral("home_team")).toObject();
        const QJsonObject away = match.value(QStringLiteral("away_team")).toObject();
        list.append(QJsonObject{
            {QStringLiteral("id"), match.value(QStringLiteral("id"))},
            {QStringLiteral("date_debut"), match.value(QStringLiteral("date_debut"))},
            {QStringLiteral("heure_debut"), match.value(QStringLiteral("heure_debut"))},
            {QStringLiteral("home"), teamRefOf(home)},
            {QStringLiteral("away"), teamRefOf(away)},
            {QStringLiteral("home_goals"),
             intOf(scoreOf(match, intOf(home, QStringLiteral("id"))), QStringLiteral("buts"))},
            {QStringLiteral("away_goals"),
             intOf(scoreOf(match, intOf(away, QStringLiteral("id"))), QStringLiteral("buts"))},
        });
    }
    return list;
}

QJsonObject TeamFiguresApi::activities(qint64 teamId) const
{
    qint64 finished = 0, ongoing = 0;
    QJsonArray items;
    for (const QJsonObject &activity : m_context.store.all(tables::activities)) {
        if (intOf(activity, QStringLiteral("id_equipe")) != teamId)
            continue;
        const int statut = activity.value(QStringLiteral("statut")).toInt();
        finished += statut == 3 ? 1 : 0;
        ongoing += statut == 0 || statut == 1 ? 1 : 0;
        if (items.size() < activityItemCount) {
            items.append(QJsonObject{{QStringLiteral("id"), activity.value(QStringLiteral("id"))},
                                     {QStringLiteral("titre"), activity.value(QStringLiteral("titre"))},
                                     {QStringLiteral("lieu"), activity.value(QStringLiteral("lieu"))},
                                     {QStringLiteral("date"), activity.value(QStringLiteral("date"))},
                                     {QStringLiteral("heure"), activity.value(QStringLiteral("heure"))}});
        }
    }
    return {
        {QStringLiteral("finished"), finished}, {QStringLiteral("ongoing"), ongoing}, {QStringLiteral("items"), items}};
}

QJsonArray TeamFiguresApi::tasks(qint64 teamId) const
{
    QJsonArray list;
    for (const QJsonObject &task : m_context.store.all(tasksTable)) {
        if (intOf(task, QStringLiteral("id_equipe")) == teamId)
            list.append(withFields(task, users::ownerNow(m_context.store, task)));
    }
    return list;
}

QJsonObject TeamFiguresApi::categoryMatrix(qint64 teamId) const
{
    // Every member once, by the category of their first post in the team; members
    // without a gender are left out, a post without a category counts as "Non renseigné".
    QJsonObject matrix;
    QSet<qint64> counted;
    for (const QJsonObject &position : m_context.store.all(tables::positions)) {
        const qint64 userId = intOf(position, QStringLiteral("id_utilisateur"));
        if (intOf(position, QStringLiteral("id_equipe")) != teamId || counted.contains(userId))
            continue;
        counted.insert(userId);
        const auto user = m_context.store.find(users::table, userId);
        const QString gender = user ? user->value(QStringLiteral("genre")).toString() : QString();
        if (gender.isEmpty())
            continue;
        QString category = position.value(QStringLiteral("categorie")).toString();
        if (category.isEmpty())
            category = QStringLiteral("Non renseigné");
        QJsonObject categories = matrix.value(gender).toObject();
        categories.insert(category, categories.value(category).toInteger() + 1);
        matrix.insert(gender, categories);
    }
    return matrix;
}

QJsonArray TeamFiguresApi::topPerformers(const QList<qint64> &members) const
{
    struct Average
    {
        qint64 userId;
        double value;
    };
    QList<Average> averages;
    for (const qint64 userId : members) {
        double sum = 0.0;
        int count = 0;
        for (const QJsonObject &skill : m_context.store.all(skillsTable)) {
            if (intOf(skill, QStringLiteral("id_utilisateur")) == userId) {
                sum += skill.value(QStringLiteral("valeur")).toDouble();
                ++count;
            }
        }
        if (count)
            averages.append({userId, std::round(10.0 * sum / count) / 10.0});
    }
    std::stable_sort(averages.begin(), averages.end(),
                     [](const Average &a, const Average &b) { return a.value > b.value; });
    QJsonArray list;
    for (const Average &average : std::as_const(averages)) {
        if (list.size() == topPerformerCount)
            break;
        const auto user = m_context.store.find(users::table, average.userId);
        if (!user)
            continue;
        list.append(QJsonObject{{QStringLiteral("id"), average.userId},
                                {QStringLiteral("prenoms"), user->value(QStringLiteral("prenoms"))},
                                {QStringLiteral("nom"), user->value(QStringLiteral("nom"))},
                                {QStringLiteral("avatar"), user->value(QStringLiteral("avatar"))},
                                {QStringLiteral("date_de_naissance"), user->value(QStringLiteral("date_de_naissance"))},
                                {QStringLiteral("moyenne"), average.value}});
    }
    return list;
}

} // namespace kelza::devserver
