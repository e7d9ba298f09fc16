/*
 * Fills the store with demo activities in two steps. addPlannedActivities() creates those of the
 * teams, and addActivityStates() must run after it, because it finds three of them by title and
 * builds on their participants. Activities are inserted first to obtain an id, then completed and
 * written back with replace(). The second step adds the manager's own activities, tasks and
 * reports, taking people from the participant lists already stored.
 */
#include "demo_activities.h"

#include "activities_api.h"
#include "demo_records.h"
#include "json_fields.h"
#include "users.h"

#include <QJsonArray>

namespace kelza::devserver::demo_activities {

namespace {

// Without a presence the entry has no "pivot" at all, which is a different state from a presence
// of 0. The pivot repeats both ids, so the activity needs its id before its participants are made.
Json participant(const Json &user, qint64 activityId, std::optional<int> presence)
{
    Json person = users::personRef(user);
    if (presence) {
        person.insert(QStringLiteral("pivot"),
                      Json{{QStringLiteral("id_activite"), activityId},
                           {QStringLiteral("id_utilisateur"), recordId(user)},
                           {QStringLiteral("statut"), *presence}});
    }
    return person;
}

} // namespace

// The lists of `club` are read with at() and the indexes in the plans, so it needs at least 13
// teams, with owners and players at the same indexes, and at least 5 fields.
void addPlannedActivities(ServerContext &context, const Club &club, const std::function<QString()> &stamp)
{
    struct Plan
    {
        QString title, content, hour;
        int team, dayOffset, statut, field;
    };
    // The four numbers after the hour are team, day offset, status and field: 0, -2, 3, 0 is the
    // first team, two days ago, finished, on the first field. addActivityStates() looks up the
    // first three titles, so they must be spelled the same there.
    const QList<Plan> plans = {
        {QStringLiteral("Entraînement tactique"),
         QStringLiteral("Travail du pressing haut et des sorties de balle avant le match de coupe."),
         QStringLiteral("17:30"), 0, 1, 0, 0},
        {QStringLiteral("Séance de récupération"),
         QStringLiteral("Footing léger, étirements et soins après la victoire à Treichville."), QStringLiteral("10:00"),
         0, -2, 3, 0},
        {QStringLiteral("Détection des jeunes talents"),
         QStringLiteral("Journée portes ouvertes pour les joueurs nés en 2010 et 2011."), QStringLiteral("09:00"), 8, 6,
         0, 2},
        {QStringLiteral("Réunion du bureau"),
         QStringLiteral("Budget de la saison, déplacements et équipements des cadets."), QStringLiteral("18:00"), 12, 0,
         1, 4},
        {QStringLiteral("Stage de préparation"),
         QStringLiteral("Stage de trois jours à Grand-Bassam, annulé faute de transport."), QStringLiteral("08:00"), 5,
         15, 2, 1},
    };
    for (const Plan &plan : plans) {
        const Json &owner = club.owners.at(plan.team);
        Json activity{{QStringLiteral("id_utilisateur"), recordId(owner)},
                      {QStringLiteral("id_equipe"), recordId(club.teams.at(plan.team))},
                      {QStringLiteral("titre"), plan.title},
                      {QStringLiteral("contenu"), plan.content},
                      {QStringLiteral("date"), club.today.addDays(plan.dayOffset).toString(Qt::ISODate)},
                      {QStringLiteral("heure"), plan.hour},
                      {QStringLiteral("lieu"), club.fields.at(plan.field).value(QStringLiteral("nom_terrain"))},
                      {QStringLiteral("categorie"), QStringLiteral("Senior")},
                      {QStringLiteral("genre"), QStringLiteral("Masculin")},
                      {QStringLiteral("statut"), plan.statut},
                      {QStringLiteral("owner"), users::personRef(owner)},
                      {QStringLiteral("team"), ActivitiesApi::teamRef(club.teams.at(plan.team))}};
        activity = context.store.insert(ActivitiesApi::table, activity);
        QJsonArray participants;
        int k = 0;
        // Only a plan with status 3 gets attendance: players 0 and 1 have presence 1, player 2 has
        // 0, players 3 and 4 have 1, player 5 has 0, and so on. For other statuses the && stops
        // early, k does not advance and everybody gets 0.
        for (const Json &player : club.players.at(plan.team))
            participants.append(participant(player, recordId(activity), plan.statut == 3 && k++ % 3 != 2 ? 1 : 0));
        activity.insert(QStringLiteral("participants"), participants);
        activity.insert(QStringLiteral("updated_at"), stamp());
        context.store.replace(ActivitiesApi::table, activity);
    }
}

void addActivityStates(ServerContext &context, const QDate &today, const QDateTime &now)
{
    RecordStore &store = context.store;
    const Json manager = users::findByEmail(store, demo_records::managerEmail).value_or(Json());
    // Gives the first activity with exactly this title, or an empty object when there is none.
    auto byTitle = [&store](const QString &title) {
        return store
            .findFirst(ActivitiesApi::table,
                       [&title](const Json &activity) { return activity.value(QStringLiteral("titre")) == title; })
            .value_or(Json());
    };
    const Json training = byTitle(QStringLiteral("Entraînement tactique"));
    const Json recovery = byTitle(QStringLiteral("Séance de récupération"));
    const Json detection = byTitle(QStringLiteral("Détection des jeunes talents"));
    // The training's participants first, then those of the other activities, each once.
    QList<qint64> players;
    // The training stands in this list twice, once in front and once at its stored place, and the
    // contains() test drops the repeated people. Being in front puts its participants at the first
    // indexes of `players`, which the tasks below use.
    QList<Json> activities = store.all(ActivitiesApi::table);
    activities.prepend(training);
    for (const Json &activity : std::as_const(activities)) {
        for (const QJsonValue &person : activity.value(QStringLiteral("participants")).toArray()) {
            if (!players.contains(recordId(person.toObject())))
                players.append(recordId(person.toObject()));
        }
    }
    // The index wraps round, so with three players index 3 is the first one again. At least one
    // participant must be stored, since the index is divided by their number.
    auto user = [&store, &players](qsizetype index) {
        return store.find(users::table, players.at(index % players.size())).value_or(Json());
    };
    int minute = 0;
    // The first call gives one hour before `now` and each further call one minute later. The 12
    // calls made when there are reports end 49 minutes before `now`; a 61st call would reach `now`
    // itself.
    auto stamp = [&now, &minute] { return ServerContext::timestamp(now.addSecs(-3600 + 60 * minute++)); };

    // The demo manager's own activities without team.
    struct Plan
    {
        QString title, content;
        QJsonValue hour, place;
        int dayOffset, statut;
        int participants; // -1: no list at all
    };
    const QList<Plan> plans = {
        {QStringLiteral("Réunion des entraîneurs"), QStringLiteral("Bilan de la phase aller avec tous les coachs."),
         QStringLiteral("19:00:00"), QJsonValue::Null, 3, 0, 0},
        {QStringLiteral("Tournoi de sixte"), QStringLiteral("Tournoi amical ouvert aux familles des joueurs."),
         QStringLiteral("15:00"), QStringLiteral("Plage de Grand-Bassam"), 0, 1, 5},
        {QStringLiteral("Journée de nettoyage du stade"), QString(), QJsonValue::Null,
         QStringLiteral("Stade Municipal"), -9, 3, -1},
    };
    for (const Plan &plan : plans) {
        Json activity{{QStringLiteral("id_utilisateur"), recordId(manager)},
                      {QStringLiteral("id_equipe"), QJsonValue::Null},
                      {QStringLiteral("titre"), plan.title},
                      {QStringLiteral("contenu"), plan.content.isEmpty() ? QJsonValue() : QJsonValue(plan.content)},
                      {QStringLiteral("date"), today.addDays(plan.dayOffset).toString(Qt::ISODate)},
                      {QStringLiteral("heure"), plan.hour},
                      {QStringLiteral("lieu"), plan.place},
                      {QStringLiteral("categorie"), QJsonValue::Null},
                      {QStringLiteral("genre"), QJsonValue::Null},
                      {QStringLiteral("statut"), plan.statut},
                      {QStringLiteral("owner"), users::personRef(manager)},
                      {QStringLiteral("team"), QJsonValue::Null}};
        activity = store.insert(ActivitiesApi::table, activity);
        // A count of 0 stores an empty array, while -1 leaves the key out of the record.
        if (plan.participants >= 0) {
            QJsonArray participants;
            // The last one has no attendance record yet.
            for (int k = 0; k < plan.participants; ++k) {
                // With five participants, k from 0 to 3 gives the presences 0, 1, 0, 1, and k = 4
                // gets no pivot.
                const bool withPivot = k + 1 < plan.participants;
                participants.append(
                    participant(user(k), recordId(activity), withPivot ? std::optional<int>(k % 2) : std::nullopt));
            }
            activity.insert(QStringLiteral("participants"), participants);
        }
        activity.insert(QStringLiteral("updated_at"), stamp());
        store.replace(ActivitiesApi::table, activity);
    }

    // The demo manager joined another club's detection day.
    Json joined = detection;
    // The manager is added to the record read at the start, and replace() then writes that record
    // whole, so a change stored to this activity in between would be lost.
    QJsonArray invited = joined.value(QStringLiteral("participants")).toArray();
    invited.append(participant(manager, recordId(joined), 0));
    joined.insert(QStringLiteral("participants"), invited);
    // Overwrites the planned hour, which makes this the activity without a time.
    joined.insert(QStringLiteral("heure"), QJsonValue::Null);
    joined.insert(QStringLiteral("updated_at"), stamp());
    store.replace(ActivitiesApi::table, joined);

    // Tasks of the training to come, one in each status.
    const QStringList chores = {
        QStringLiteral("Gonfler les ballons"),
        QStringLiteral("Installer les plots et les mannequins"),
        QStringLiteral("Préparer les chasubles"),
        QStringLiteral("Apporter la trousse de soins"),
    };
    // The position in the list is the status, so reordering the chores changes which one has which
    // status.
    for (int status = 0; status < chores.size(); ++status) {
        // One stamp serves both times; calling stamp() for each would set them a minute apart.
        const QString at = stamp();
        store.insert(ActivitiesApi::tasksTable,
                     {{QStringLiteral("id_utilisateur"), recordId(user(status))},
                      {QStringLiteral("id_activite"), recordId(training)},
                      {QStringLiteral("id_equipe"), training.value(QStringLiteral("id_equipe"))},
                      {QStringLiteral("tache"), chores.at(status)},
                      {QStringLiteral("statut"), status},
                      {QStringLiteral("created_at"), at},
                      {QStringLiteral("updated_at"), at}});
    }

    // Reports of the finished recovery session, the last one without value.
    struct Report
    {
        QString performance;
        QJsonValue value;
        QJsonValue categorie, type;
    };
    const QList<Report> reports = {
        {QStringLiteral("Vitesse maximale"), 31.4, QStringLiteral("SPD (Speed)"), QStringLiteral("Physiques")},
        {QStringLiteral("Endurance"), 12, QStringLiteral("STA (Stamina)"), QStringLiteral("Physiques")},
        {QStringLiteral("Contrôle de balle"), 7.36, QJsonValue::Null, QStringLiteral("Techniques")},
        {QStringLiteral("Récupération"), QJsonValue::Null, QJsonValue::Null, QJsonValue::Null},
    };
    const QJsonArray attendees = recovery.value(QStringLiteral("participants")).toArray();
    // The reports go round the attendees: with two of them, the first gets reports 0 and 2 and the
    // second 1 and 3. The test for an empty list also keeps the remainder below from dividing by
    // zero.
    for (qsizetype k = 0; k < reports.size() && !attendees.isEmpty(); ++k) {
        const Report &report = reports.at(k);
        store.insert(ActivitiesApi::reportsTable,
                     {{QStringLiteral("id_utilisateur"), recordId(attendees.at(k % attendees.size()).toObject())},
                      {QStringLiteral("id_activite"), recordId(recovery)},
                      {QStringLiteral("performance"), report.performance},
                      {QStringLiteral("valeur"), report.value},
                      {QStringLiteral("categorie"), report.categorie},
                      {QStringLiteral("type"), report.type},
                      {QStringLiteral("created_at"), stamp()}});
    }
}

} // namespace kelza::devserver::demo_activities
