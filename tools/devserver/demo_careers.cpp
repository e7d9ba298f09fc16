/*
 * Completes the demo careers with records that the ordinary memberships and matches don't produce,
 * and reads such records back for the career statistics. The additions go to three places: the
 * positions table, the event list inside an existing match, and a separate table for events that
 * have no match. The player is chosen by counting the events already stored in matches, so the
 * matches must be there first. The two reading functions leave the store unchanged: one shapes a
 * match's event into a statistics item, the other filters the separate table by user.
 */
#include "demo_careers.h"

#include "json_fields.h"
#include "matches.h"
#include "store_tables.h"
#include "users.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>

namespace kelza::devserver::demo_careers {

namespace {

const QString adminEmail = QStringLiteral("admin@kelza.test");

// Without the administrator's account nothing is added. The two posts are independent of each
// other: the ended membership needs a team, the honorary one doesn't.
void addAdministratorPast(ServerContext &context)
{
    const auto admin = users::findByEmail(context.store, adminEmail);
    if (!admin)
        return;
    const qint64 adminId = recordId(*admin);
    // A team owned by somebody else, so that the ended membership isn't in a club the
    // administrator runs. The first one in the store is taken.
    const auto otherTeam = context.store.findFirst(tables::teams, [adminId](const QJsonObject &team) {
        return intOf(team, QStringLiteral("id_utilisateur")) != adminId;
    });
    if (otherTeam) {
        context.store.insert(tables::positions,
                             {{QStringLiteral("id_utilisateur"), adminId},
                              {QStringLiteral("id_equipe"), recordId(*otherTeam)},
                              {QStringLiteral("poste"), QStringLiteral("Entraîneur Adjoint")},
                              {QStringLiteral("categorie"), QStringLiteral("Senior")},
                              {QStringLiteral("type"), QStringLiteral("Personnel Technique")},
                              {QStringLiteral("statut"), 0},
                              {QStringLiteral("created_at"), QStringLiteral("2019-09-01T08:00:00Z")}});
    }
    // Added even when no other team was found, since its team is null.
    context.store.insert(tables::positions,
                         {{QStringLiteral("id_utilisateur"), adminId},
                          {QStringLiteral("id_equipe"), QJsonValue::Null},
                          {QStringLiteral("poste"), QStringLiteral("Membre d'Honneur")},
                          {QStringLiteral("type"), QStringLiteral("Postes Honorifiques")},
                          {QStringLiteral("statut"), 1},
                          {QStringLiteral("created_at"), QStringLiteral("2022-01-15T10:00:00Z")}});
}

// The player credited with the fewest match events (the first of them), so that their whole
// career fits in the recent events: a cancelled card in the last match they play and an event
// outside the platform's matches.
void addPlayerEvents(ServerContext &context)
{
    const QList<QJsonObject> matchList = context.store.all(matches::table);
    // Holds one event per player, in the order players first appear, while counts holds their
    // totals. Events crediting players 7, 9, 7 give the first events of 7 and 9 and the counts 2
    // and 1, so 9 is chosen.
    QList<QJsonObject> firstEvents;
    QHash<qint64, int> counts;
    for (const QJsonObject &match : matchList) {
        for (const QJsonValue &value : match.value(QStringLiteral("game_events")).toArray()) {
            const qint64 player = intOf(value.toObject(), QStringLiteral("id_utilisateur"));
            // A zero id means that no user is credited, so the event can't designate a player.
            if (player == 0)
                continue;
            // Has to be tested before the count is raised, otherwise the player would already be
            // known and their event never kept.
            if (!counts.contains(player))
                firstEvents.append(value.toObject());
            counts[player] += 1;
        }
    }
    // Without any credited event there is nobody to choose, and the result of min_element below
    // could not be dereferenced.
    if (firstEvents.isEmpty())
        return;
    // On equal counts min_element returns the earliest, so the choice is stable from one run to
    // the next on the same data.
    const QJsonObject credited = *std::min_element(firstEvents.cbegin(), firstEvents.cend(),
                                                   [&counts](const QJsonObject &a, const QJsonObject &b) {
                                                       return counts.value(intOf(a, QStringLiteral("id_utilisateur"))) <
                                                           counts.value(intOf(b, QStringLiteral("id_utilisateur")));
                                                   });
    const qint64 playerId = intOf(credited, QStringLiteral("id_utilisateur"));
    // Runs backwards to reach the player's last match in store order. The chosen player comes from
    // this same list, so one match is bound to fit and the loop ends at its break.
    for (qsizetype m = matchList.size() - 1; m >= 0; --m) {
        QJsonObject match = matchList.at(m);
        QJsonArray events = match.value(QStringLiteral("game_events")).toArray();
        const auto played = std::find_if(events.begin(), events.end(), [playerId](const QJsonValue &value) {
            return intOf(value.toObject(), QStringLiteral("id_utilisateur")) == playerId;
        });
        if (played == events.end())
            continue;
        // Starts as a copy of the player's own event, which keeps its player, team and other keys
        // consistent with the match; only the keys set below differ. It is taken before the
        // append, which may invalidate the iterator.
        QJsonObject cancelled = (*played).toObject();
        // Gives the copy an id of its own, derived from the match: match 12 gives 1299 and match
        // 13 gives 1399, so two matches never produce the same one.
        cancelled.insert(QStringLiteral("id"), intOf(match, QStringLiteral("id")) * 100 + 99);
        cancelled.insert(QStringLiteral("jeu"), QStringLiteral("Cartons Jaunes"));
        cancelled.insert(QStringLiteral("temps"), QStringLiteral("61:20"));
        cancelled.insert(QStringLiteral("statut"), 0);
        events.append(cancelled);
        // match and events are local copies: the array must go back into the match, and the match
        // into the store, for the new event to be kept.
        match.insert(QStringLiteral("game_events"), events);
        context.store.replace(matches::table, match);
        break;
    }
    // The team comes from the player's first event; when it isn't in the store, the new event is
    // recorded with a null team.
    const auto team = context.store.find(tables::teams, intOf(credited, QStringLiteral("id_equipe")));
    context.store.insert(outsideEventsTable,
                         {{QStringLiteral("id_utilisateur"), playerId},
                          {QStringLiteral("id_match"), QJsonValue::Null},
                          {QStringLiteral("jeu"), QStringLiteral("Passes Réussies")},
                          {QStringLiteral("temps"), QStringLiteral("70")},
                          {QStringLiteral("statut"), 1},
                          {QStringLiteral("team"),
                           team ? QJsonValue(QJsonObject{{QStringLiteral("id"), recordId(*team)},
                                                         {QStringLiteral("nom"), team->value(QStringLiteral("nom"))}})
                                : QJsonValue(QJsonValue::Null)},
                          {QStringLiteral("created_at"), context.nowText()}});
}

} // namespace

void addCareerStates(ServerContext &context)
{
    addAdministratorPast(context);
    addPlayerEvents(context);
}

// Works on its own copy of the event, so the stored match isn't touched. If the team isn't found,
// whatever "team" the event already had stays in place.
QJsonObject eventItem(const RecordStore &store, QJsonObject event, const QJsonObject &match)
{
    event.insert(QStringLiteral("match"),
                 QJsonObject{{QStringLiteral("id"), match.value(QStringLiteral("id"))},
                             {QStringLiteral("date"), match.value(QStringLiteral("date"))}});
    if (const auto team = store.find(tables::teams, intOf(event, QStringLiteral("id_equipe"))))
        event.insert(QStringLiteral("team"),
                     QJsonObject{{QStringLiteral("id"), recordId(*team)},
                                 {QStringLiteral("nom"), team->value(QStringLiteral("nom"))}});
    event.insert(QStringLiteral("created_at"), match.value(QStringLiteral("date_debut")));
    return event;
}

// Scans the whole table and keeps the store's order; a user without such events gets an empty
// list.
QList<QJsonObject> eventsOutsideMatches(const RecordStore &store, qint64 userId)
{
    QList<QJsonObject> events;
    for (const QJsonObject &event : store.all(outsideEventsTable))
        if (intOf(event, QStringLiteral("id_utilisateur")) == userId)
            events.append(event);
    return events;
}

} // namespace kelza::devserver::demo_careers
