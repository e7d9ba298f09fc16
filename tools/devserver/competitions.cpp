#include "competitions.h"

#include "follow_api.h"
#include "json_fields.h"
#include "matches.h"
#include "page_text.h"
#include "store_tables.h"
#include "users.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kelza::devserver::competitions {

namespace {

const QString goalEvent = QStringLiteral("Buts Marqués");
const QString assistEvent = QStringLiteral("Passes Décisives");
const QString yellowEvent = QStringLiteral("Cartons Jaunes");
const QString redEvent = QStringLiteral("Cartons Rouges");

int goalsOf(const QJsonObject &match, qint64 teamId)
{
    int goals = 0;
    for (const QJsonObject &event : matches::validEvents(match)) {
        if (event.value(QStringLiteral("jeu")).toString() == goalEvent &&
            intOf(event, QStringLiteral("id_equipe")) == teamId)
            ++goals;
    }
    return goals;
}

double percent(int part, int whole)
{
    return whole == 0 ? 0.0 : 100.0 * part / whole;
}

struct Standing
{
    QJsonObject team;
    int scheduled = 0, played = 0, wins = 0, draws = 0, losses = 0, goalsFor = 0, goalsAgainst = 0;

    int points() const { return wins * 3 + draws; }
    int difference() const { return goalsFor - goalsAgainst; }

    QJsonObject row() const
    {
        return {{QStringLiteral("id"), team.value(QStringLiteral("id"))},
                {QStringLiteral("nom"), team.value(QStringLiteral("nom"))},
                {QStringLiteral("logo"), team.value(QStringLiteral("logo"))},
                {QStringLiteral("matchs_joues"), played},
                {QStringLiteral("nb_matchs"), scheduled},
                {QStringLiteral("victoire"), wins},
                {QStringLiteral("nul"), draws},
                {QStringLiteral("defaite"), losses},
                {QStringLiteral("buts_pour"), goalsFor},
                {QStringLiteral("buts_contre"), goalsAgainst},
                {QStringLiteral("difference_buts"), difference()},
                {QStringLiteral("points"), points()},
                {QStringLiteral("progression"), percent(played, scheduled)}};
    }
};

// The leaderboard line of one player.
struct PlayerLine
{
    QJsonObject player;
    QJsonObject team;
    int goals = 0, assists = 0, yellows = 0, reds = 0;
};

QJsonObject teamSummary(const RecordStore &store, qint64 teamId)
{
    const QJsonObject team = store.find(QStringLiteral("teams"), teamId).value_or(QJsonObject());
    return {{QStringLiteral("id"), teamId},
            {QStringLiteral("nom"), team.value(QStringLiteral("nom"))},
            {QStringLiteral("logo"), team.value(QStringLiteral("logo"))}};
}

QJsonArray leaderboard(const RecordStore &store, const QList<QJsonObject> &matches)
{
    QList<PlayerLine> lines;
    QHash<qint64, qsizetype> lineOf;
    for (const QJsonObject &match : matches) {
        for (const QJsonObject &event : matches::validEvents(match)) {
            const QString kind = event.value(QStringLiteral("jeu")).toString();
            const qint64 playerId = intOf(event, QStringLiteral("id_utilisateur"));
            if (playerId <= 0 || !(kind == goalEvent || kind == assistEvent || kind == yellowEvent || kind == redEvent))
                continue;
            if (!lineOf.contains(playerId)) {
                const auto user = store.find(users::table, playerId);
                lineOf.insert(playerId, lines.size());
                lines.append({user ? users::personRef(*user) : event.value(QStringLiteral("player")).toObject(),
                              teamSummary(store, intOf(event, QStringLiteral("id_equipe")))});
            }
            PlayerLine &line = lines[lineOf.value(playerId)];
            line.goals += kind == goalEvent;
            line.assists += kind == assistEvent;
            line.yellows += kind == yellowEvent;
            line.reds += kind == redEvent;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const PlayerLine &a, const PlayerLine &b) {
        return std::tie(b.goals, b.assists) < std::tie(a.goals, a.assists);
    });
    QJsonArray board;
    for (const PlayerLine &line : lines) {
        board.append(QJsonObject{{QStringLiteral("player"), line.player},
                                 {QStringLiteral("team"), line.team},
                                 {QStringLiteral("buts"), line.goals},
                                 {QStringLiteral("passes"), line.assists},
                                 {QStringLiteral("CJ"), line.yellows},
                                 {QStringLiteral("CR"), line.reds}});
    }
    return board;
}

QJsonObject statistics(const QJsonObject &competition, const QList<QJsonObject> &matches)
{
    int live = 0, finished = 0, upcoming = 0, goals = 0, assists = 0, yellows = 0, reds = 0;
    for (const QJsonObject &match : matches) {
        const int statut = match.value(QStringLiteral("statut")).toInt();
        live += statut == 1;
        finished += statut == 3;
        upcoming += statut == 0;
        for (const QJsonObject &event : matches::validEvents(match)) {
            const QString kind = event.value(QStringLiteral("jeu")).toString();
            goals += kind == goalEvent;
            assists += kind == assistEvent;
            yellows += kind == yellowEvent;
            reds += kind == redEvent;
        }
    }
    return {{QStringLiteral("equipes_participantes"), competition.value(QStringLiteral("teams")).toArray().size()},
            {QStringLiteral("nb_matchs"), matches.size()},
            {QStringLiteral("en_cours"), live},
            {QStringLiteral("termines"), finished},
            {QStringLiteral("futurs"), upcoming},
            {QStringLiteral("buts"), goals},
            {QStringLiteral("passes"), assists},
            {QStringLiteral("CJ"), yellows},
            {QStringLiteral("CR"), reds}};
}

QJsonArray participants(const ServerContext &context, qint64 competitionId)
{
    const QDate today = context.now().date();
    QJsonArray list;
    for (const QJsonObject &link : context.store.all(participantsTable)) {
        if (intOf(link, QStringLiteral("id_competition")) != competitionId)
            continue;
        const qint64 userId = intOf(link, QStringLiteral("id_utilisateur"));
        const auto user = context.store.find(users::table, userId);
        if (!user)
            continue;
        QJsonObject participant = users::personRef(*user);
        participant.insert(QStringLiteral("poste"), officialPost(context.store, userId));
        participant.insert(QStringLiteral("age"), age(*user, today));
        participant.insert(QStringLiteral("id_liaison"), recordId(link));
        list.append(participant);
    }
    return list;
}

QJsonArray followers(const RecordStore &store, qint64 competitionId)
{
    QJsonArray list;
    for (const QJsonObject &follow : store.all(FollowApi::table)) {
        if (follow.value(QStringLiteral("tables")).toString() != QLatin1String("competitions") ||
            intOf(follow, QStringLiteral("id_entre")) != competitionId)
            continue;
        if (const auto user = store.find(users::table, intOf(follow, QStringLiteral("id_utilisateur"))))
            list.append(users::personRef(*user));
    }
    return list;
}

} // namespace

HttpResponse notFound()
{
    return HttpResponse::message(404, QStringLiteral("Compétition introuvable."));
}

bool mayManage(const QJsonObject &competition, const QJsonObject &user)
{
    return intOf(competition, QStringLiteral("id_utilisateur")) == intOf(user, QStringLiteral("id")) ||
        users::isAdmin(user);
}

QList<qint64> teamIds(const QJsonObject &competition)
{
    QList<qint64> ids;
    for (const QJsonValue &team : competition.value(QStringLiteral("teams")).toArray())
        ids.append(team.toObject().value(QStringLiteral("id")).toInteger());
    return ids;
}

QList<QJsonObject> matchesOf(const RecordStore &store, qint64 competitionId)
{
    QList<QJsonObject> matches;
    for (const QJsonObject &match : store.all(matches::table)) {
        if (intOf(match, QStringLiteral("id_competition")) == competitionId)
            matches.append(match);
    }
    auto when = [](const QJsonObject &match) {
        return std::make_tuple(match.value(QStringLiteral("date_debut")).toString(),
                               match.value(QStringLiteral("heure_debut")).toString(), recordId(match));
    };
    std::stable_sort(matches.begin(), matches.end(),
                     [&when](const QJsonObject &a, const QJsonObject &b) { return when(a) < when(b); });
    return matches;
}

std::optional<QString> teamRefusal(const RecordStore &store, const QJsonObject &competition, const QJsonObject &team)
{
    const int statut = competition.value(QStringLiteral("statut")).toInt();
    if (statut == 2 || statut == 3)
        return QStringLiteral("Cette compétition est terminée ou annulée : elle ne prend plus d'équipe.");
    QSet<QString> categories;
    QSet<QString> genders;
    for (const QJsonObject &position : store.all(tables::positions)) {
        if (intOf(position, QStringLiteral("id_equipe")) != recordId(team) ||
            position.value(QStringLiteral("type")).toString() != QLatin1String("Joueurs"))
            continue;
        if (const QString category = position.value(QStringLiteral("categorie")).toString(); !category.isEmpty())
            categories.insert(category);
        if (const auto player = store.find(users::table, intOf(position, QStringLiteral("id_utilisateur")))) {
            if (const QString gender = player->value(QStringLiteral("genre")).toString(); !gender.isEmpty())
                genders.insert(gender);
        }
    }
    const QString category = competition.value(QStringLiteral("categorie")).toString();
    if (!category.isEmpty() && !categories.isEmpty() && !categories.contains(category))
        return QStringLiteral("Cette équipe n'est pas de la catégorie de la compétition (%1).").arg(category);
    const QString gender = competition.value(QStringLiteral("genre")).toString();
    if (!gender.isEmpty() && !genders.isEmpty() && !genders.contains(gender))
        return QStringLiteral("Cette équipe n'est pas du genre de la compétition (%1).").arg(gender);
    return std::nullopt;
}

bool playsIn(const RecordStore &store, qint64 competitionId, qint64 teamId)
{
    const QList<QJsonObject> matches = matchesOf(store, competitionId);
    return std::any_of(matches.cbegin(), matches.cend(), [teamId](const QJsonObject &match) {
        return intOf(match, QStringLiteral("id_equipe_domicile")) == teamId ||
            intOf(match, QStringLiteral("id_equipe_exterieur")) == teamId;
    });
}

void touch(ServerContext &context, QJsonObject competition)
{
    const QList<QJsonObject> matches = matchesOf(context.store, recordId(competition));
    const auto finished = std::count_if(matches.begin(), matches.end(), [](const QJsonObject &match) {
        return match.value(QStringLiteral("statut")).toInt() == 3;
    });
    competition.insert(QStringLiteral("matches_count"), matches.size());
    competition.insert(QStringLiteral("finished_matches_count"), qint64(finished));
    competition.insert(QStringLiteral("updated_at"), context.nowText());
    context.store.replace(table, competition);
}

QJsonArray standings(const RecordStore &store, const QJsonObject &competition)
{
    QList<Standing> rows;
    for (const QJsonValue &team : competition.value(QStringLiteral("teams")).toArray())
        rows.append({team.toObject()});
    for (const QJsonObject &match : matchesOf(store, recordId(competition))) {
        const qint64 home = intOf(match, QStringLiteral("id_equipe_domicile"));
        const qint64 away = intOf(match, QStringLiteral("id_equipe_exterieur"));
        const bool finished = match.value(QStringLiteral("statut")).toInt() == 3;
        for (Standing &row : rows) {
            const qint64 id = intOf(row.team, QStringLiteral("id"));
            if (id != home && id != away)
                continue;
            ++row.scheduled;
            if (!finished)
                continue;
            const int scored = goalsOf(match, id);
            const int conceded = goalsOf(match, id == home ? away : home);
            ++row.played;
            row.goalsFor += scored;
            row.goalsAgainst += conceded;
            row.wins += scored > conceded;
            row.draws += scored == conceded;
            row.losses += scored < conceded;
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Standing &a, const Standing &b) {
        const QString aName = a.team.value(QStringLiteral("nom")).toString();
        const QString bName = b.team.value(QStringLiteral("nom")).toString();
        return std::make_tuple(-a.points(), -a.difference(), -a.goalsFor, aName) <
            std::make_tuple(-b.points(), -b.difference(), -b.goalsFor, bName);
    });
    QJsonArray table;
    for (const Standing &row : rows)
        table.append(row.row());
    return table;
}

QJsonObject shown(const RecordStore &store, const QJsonObject &competition)
{
    return withFields(competition, users::ownerNow(store, competition));
}

QJsonObject overview(const ServerContext &context, const QJsonObject &competition)
{
    const qint64 id = recordId(competition);
    const QList<QJsonObject> matches = matchesOf(context.store, id);
    QJsonArray matchList;
    int finished = 0;
    for (const QJsonObject &match : matches) {
        matchList.append(match);
        finished += match.value(QStringLiteral("statut")).toInt() == 3;
    }
    return {{QStringLiteral("competition"), shown(context.store, competition)},
            {QStringLiteral("statistiques"), statistics(competition, matches)},
            {QStringLiteral("progression"), percent(finished, int(matches.size()))},
            {QStringLiteral("classement"), standings(context.store, competition)},
            {QStringLiteral("matchs"), matchList},
            {QStringLiteral("terrains"), competition.value(QStringLiteral("fields")).toArray()},
            {QStringLiteral("participants"), participants(context, id)},
            {QStringLiteral("joueurs"), leaderboard(context.store, matches)},
            {QStringLiteral("followers"), followers(context.store, id)}};
}

QJsonValue officialPost(const RecordStore &store, qint64 userId)
{
    for (const QJsonObject &position : store.all(tables::positions)) {
        const QString post = position.value(QStringLiteral("poste")).toString();
        if (intOf(position, QStringLiteral("id_utilisateur")) == userId && officialPosts.contains(post))
            return post;
    }
    return QJsonValue::Null;
}

QJsonValue age(const QJsonObject &user, const QDate &today)
{
    const QDate birth = QDate::fromString(user.value(QStringLiteral("date_de_naissance")).toString(), Qt::ISODate);
    if (!birth.isValid() || birth > today)
        return QJsonValue::Null;
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

} // namespace kelza::devserver::competitions
