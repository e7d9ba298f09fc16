/*
 * Gathers what is known about one match into a single JSON object, from the match record and
 * look-ups in the store. The valid events are split by team once; those two lists feed the counts,
 * the possession and the scorers, while the rankings filter the events again for each team.
 * Officials, players and photos come from other tables, joined by id. The store is only read here,
 * and a user id that finds no record gives a null name or a skipped row, not an error.
 */
#include "match_overview.h"

#include "json_fields.h"
#include "matches.h"
#include "media_api.h"
#include "users.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kelza::devserver {

namespace {

// Compared exactly with an event's jeu, accents and capitals included, so it must stay the same
// text as the goal type in matches.cpp.
const QString goal = QStringLiteral("Buts Marqués");

// Id 0 stands for nobody and gives null, as does an id without a user. Trimming drops the joining
// space when one of the two names is empty.
QJsonValue fullName(const RecordStore &store, const QJsonValue &userId)
{
    if (userId.toInteger() == 0)
        return QJsonValue::Null;
    const auto user = store.find(users::table, userId.toInteger());
    if (!user)
        return QJsonValue::Null;
    return QString(user->value(QStringLiteral("prenoms")).toString() + QLatin1Char(' ') +
                   user->value(QStringLiteral("nom")).toString())
        .trimmed();
}

// Each pair is the key in the reply and the match field holding the user's id. A post nobody fills
// still appears, with null, so the reply has the same keys for every match.
QJsonObject officials(const RecordStore &store, const QJsonObject &match)
{
    const QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("arbitre_principal"), QStringLiteral("id_arbitre_principal")},
        {QStringLiteral("arbitre_touche_1"), QStringLiteral("id_arbitre_de_touche_1")},
        {QStringLiteral("arbitre_touche_2"), QStringLiteral("id_arbitre_de_touche_2")},
        {QStringLiteral("commentateur_1"), QStringLiteral("id_commentateur_1")},
        {QStringLiteral("commentateur_2"), QStringLiteral("id_commentateur_2")},
        {QStringLiteral("chronometreur"), QStringLiteral("id_chronometreur")},
        {QStringLiteral("annonciateur_public"), QStringLiteral("id_annonciateur_public")},
    };
    QJsonObject names;
    for (const auto &[name, idKey] : keys)
        names.insert(name, fullName(store, match.value(idKey)));
    return names;
}

// Events of the match itself, such as the kick-off, carry team id 0 and so drop out when filtering
// on a real team.
QList<QJsonObject> validEventsOf(const QJsonObject &match, qint64 teamId)
{
    QList<QJsonObject> events = matches::validEvents(match);
    events.removeIf([teamId](const QJsonObject &event) { return intOf(event, QStringLiteral("id_equipe")) != teamId; });
    return events;
}

// Types without an event are absent from the result rather than 0: two corners and one foul give
// just those two keys.
QJsonObject countsOf(const QList<QJsonObject> &events)
{
    QMap<QString, int> counts;
    for (const QJsonObject &event : events)
        counts[event.value(QStringLiteral("jeu")).toString()] += 1;
    QJsonObject object;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// One entry per goal, in event order, so a player with two goals is listed twice. A goal whose
// player is not an object is left out here but still counts in countsOf.
QJsonArray scorers(const QList<QJsonObject> &events)
{
    QJsonArray list;
    for (const QJsonObject &event : events) {
        if (event.value(QStringLiteral("jeu")).toString() == goal && event.value(QStringLiteral("player")).isObject())
            list.append(event.value(QStringLiteral("player")));
    }
    return list;
}

// Each player credited with a valid event of either team: goals, assists and cards,
// most goals first, then most assists.
QJsonArray rankings(const RecordStore &store, const QJsonObject &match)
{
    // One player's row while the events are being counted; team stays empty when the team record
    // is not found, and the key is then left out of the reply.
    struct Line
    {
        QJsonObject player;
        QJsonObject team;
        int buts = 0, passes = 0, jaunes = 0, rouges = 0;
    };
    QList<Line> lines;
    // Maps a player's id to an index in lines, not to a pointer or reference, because appending to
    // the list may move its elements.
    QHash<qint64, qsizetype> lineOf;
    for (const QString teamKey : {QStringLiteral("id_equipe_domicile"), QStringLiteral("id_equipe_exterieur")}) {
        const qint64 teamId = intOf(match, teamKey);
        const auto team = store.find(QStringLiteral("teams"), teamId);
        for (const QJsonObject &event : validEventsOf(match, teamId)) {
            const qint64 playerId = intOf(event, QStringLiteral("id_utilisateur"));
            const auto user = store.find(users::table, playerId);
            if (!user)
                continue;
            // The row is made at the player's first event, with the team that event was credited
            // to. Home events are read first, so a player with events for both teams is shown
            // under the home team, with the counts of both added up.
            if (!lineOf.contains(playerId)) {
                lineOf.insert(playerId, lines.size());
                Line line;
                line.player = {{QStringLiteral("nom"), user->value(QStringLiteral("nom"))},
                               {QStringLiteral("prenoms"), user->value(QStringLiteral("prenoms"))},
                               {QStringLiteral("avatar"), user->value(QStringLiteral("avatar"))}};
                if (team) {
                    line.team = {{QStringLiteral("nom"), team->value(QStringLiteral("nom"))},
                                 {QStringLiteral("logo"), team->value(QStringLiteral("logo"))}};
                }
                lines.append(line);
            }
            Line &line = lines[lineOf.value(playerId)];
            // Other event types add nothing, yet they have already created the row: a player with
            // only a foul is listed with four zeros.
            const QString type = event.value(QStringLiteral("jeu")).toString();
            line.buts += type == goal ? 1 : 0;
            line.passes += type == QStringLiteral("Passes Décisives") ? 1 : 0;
            line.jaunes += type == QLatin1String("Cartons Jaunes") ? 1 : 0;
            line.rouges += type == QLatin1String("Cartons Rouges") ? 1 : 0;
        }
    }
    // Two goals and no assist rank above one goal and three assists. Being stable, the sort leaves
    // full ties in order of first event, home team first.
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.buts != b.buts ? a.buts > b.buts : a.passes > b.passes;
    });
    QJsonArray list;
    for (const Line &line : std::as_const(lines)) {
        QJsonObject row{{QStringLiteral("player"), line.player},
                        {QStringLiteral("buts"), line.buts},
                        {QStringLiteral("passes"), line.passes},
                        {QStringLiteral("CJ"), line.jaunes},
                        {QStringLiteral("CR"), line.rouges}};
        if (!line.team.isEmpty())
            row.insert(QStringLiteral("team"), line.team);
        list.append(row);
    }
    return list;
}

// Whole years from the birth date to today; null without a birth date.
QJsonValue ageOf(const QJsonObject &user, const QDate &today)
{
    const QDate birth = QDate::fromString(user.value(QStringLiteral("date_de_naissance")).toString(), Qt::ISODate);
    if (!birth.isValid())
        return QJsonValue::Null;
    // The difference in years is one too many until this year's birthday: born 2000-06-15, on
    // 2024-06-14 the difference is 24, the birthday is still ahead, so the age is 23. For a birth
    // on 29 February, addYears gives 28 February in a common year.
    int years = today.year() - birth.year();
    if (today < birth.addYears(years))
        --years;
    return years;
}

// The players of the team, each with whether they are convoked for the match.
QJsonArray selection(const ServerContext &context, qint64 matchId, qint64 teamId)
{
    // Collected first, so that the loop over positions needs only a set look-up per player instead
    // of another pass over the selections.
    QSet<qint64> convoked;
    for (const QJsonObject &row : context.store.all(matches::selectionsTable)) {
        if (intOf(row, QStringLiteral("id_match")) == matchId && intOf(row, QStringLiteral("id_equipe")) == teamId)
            convoked.insert(intOf(row, QStringLiteral("id_utilisateur")));
    }
    QJsonArray players;
    QSet<qint64> listed;
    for (const QJsonObject &position : context.store.all(QStringLiteral("positions"))) {
        const qint64 userId = intOf(position, QStringLiteral("id_utilisateur"));
        // A user holding several player positions in the team appears once, with the poste of the
        // first position found.
        if (intOf(position, QStringLiteral("id_equipe")) != teamId ||
            position.value(QStringLiteral("type")).toString() != QLatin1String("Joueurs") || listed.contains(userId))
            continue;
        const auto user = context.store.find(users::table, userId);
        if (!user)
            continue;
        listed.insert(userId);
        players.append(QJsonObject{{QStringLiteral("id"), userId},
                                   {QStringLiteral("nom"), user->value(QStringLiteral("nom"))},
                                   {QStringLiteral("prenoms"), user->value(QStringLiteral("prenoms"))},
                                   {QStringLiteral("avatar"), user->value(QStringLiteral("avatar"))},
                                   {QStringLiteral("poste"), position.value(QStringLiteral("poste"))},
                                   {QStringLiteral("age"), ageOf(*user, context.now().date())},
                                   {QStringLiteral("statut"), convoked.contains(userId) ? 1 : 0}});
    }
    return players;
}

} // namespace

QJsonObject matchOverview(const ServerContext &context, const QJsonObject &match, qint64 viewerId)
{
    const qint64 matchId = intOf(match, QStringLiteral("id"));
    const qint64 home = intOf(match, QStringLiteral("id_equipe_domicile"));
    const qint64 away = intOf(match, QStringLiteral("id_equipe_exterieur"));
    const QList<QJsonObject> homeEvents = validEventsOf(match, home);
    const QList<QJsonObject> awayEvents = validEventsOf(match, away);

    // Possession: each side's share of the valid team events of a match under way or
    // played, even without any; none before kick-off.
    const int statut = match.value(QStringLiteral("statut")).toInt();
    double homePossession = 0;
    double awayPossession = 0;
    if (statut == 1 || statut == 3) {
        // Both lists hold team events of any type, so possession here is a share of events, not of
        // time.
        const qsizetype total = homeEvents.size() + awayEvents.size();
        // Scaling to 1000 before rounding keeps one decimal: 1 home event of 3 gives 333.3,
        // rounded to 333, hence 33.3. The zero case must come first, as it would divide by zero.
        homePossession = total == 0 ? 50.0 : std::round(1000.0 * double(homeEvents.size()) / double(total)) / 10.0;
        // Taken as the remainder, not rounded by itself, so that the two sides add up to 100: 33.3
        // leaves 66.7.
        awayPossession = 100.0 - homePossession;
    }

    QJsonArray media;
    // A photo points to its subject by a kind and an id; both are compared, since the same id can
    // exist in another table.
    for (const QJsonObject &photo : context.store.all(MediaApi::table)) {
        if (photo.value(QStringLiteral("tables")).toString() == QLatin1String("matchs") &&
            intOf(photo, QStringLiteral("id_entre")) == matchId)
            media.append(MediaApi::view(context, photo, viewerId));
    }

    // The evenements list is the full one, cancelled events included, whereas the counts, scorers,
    // rankings and possession use valid events only.
    return {{QStringLiteral("match"), match},
            {QStringLiteral("evenements"), match.value(QStringLiteral("game_events")).toArray()},
            {QStringLiteral("officiels"), officials(context.store, match)},
            {QStringLiteral("stats_domicile"), countsOf(homeEvents)},
            {QStringLiteral("stats_exterieur"), countsOf(awayEvents)},
            {QStringLiteral("possession_domicile"), homePossession},
            {QStringLiteral("possession_exterieur"), awayPossession},
            {QStringLiteral("buteurs_domicile"), scorers(homeEvents)},
            {QStringLiteral("buteurs_exterieur"), scorers(awayEvents)},
            {QStringLiteral("classements"), rankings(context.store, match)},
            {QStringLiteral("medias"), media},
            {QStringLiteral("selection_domicile"), selection(context, matchId, home)},
            {QStringLiteral("selection_exterieur"), selection(context, matchId, away)}};
}

} // namespace kelza::devserver
