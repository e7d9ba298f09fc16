/*
 * Serves the match endpoints: planning and editing a match, running its clock, recording events,
 * choosing players and reading the overview. A handler finds the match first, then checks the
 * user's rights, the state of the match and the body, and writes only once all of that has passed.
 * A match goes from statut 0 (to come) to 1 (under way) to 3 (finished), and most changes are
 * allowed in one of these states only. Starting, pausing, resuming and ending share one wrapper,
 * store the clock, then add a match event through record. Later changes to the match go through
 * save, which also refreshes the scores, the change time and the competition.
 */
#include "matches_api.h"

#include "competitions.h"
#include "json_fields.h"
#include "match_overview.h"
#include "matches.h"
#include "propositions_api.h"
#include "store_tables.h"
#include "users.h"

#include <QDate>
#include <QTime>

namespace kelza::devserver {

namespace {

// Sent as a plain message, unlike HttpResponse::validation, which names the body field at fault.
HttpResponse matchNotFound()
{
    return HttpResponse::message(404, QStringLiteral("Match introuvable."));
}

// For a request that is well formed but comes at the wrong moment of the match; the text tells the
// user which state is needed.
HttpResponse wrongState(const QString &text)
{
    return HttpResponse::message(422, text);
}

// A team that does not exist is owned by nobody, so an unknown id gives false instead of an error.
bool owns(const RecordStore &store, qint64 teamId, qint64 userId)
{
    const auto team = store.find(tables::teams, teamId);
    return team && intOf(*team, QStringLiteral("id_utilisateur")) == userId;
}

// Whether the user is a member of either team of the match.
bool playsIn(const RecordStore &store, const QJsonObject &match, qint64 userId)
{
    const qint64 home = intOf(match, QStringLiteral("id_equipe_domicile"));
    const qint64 away = intOf(match, QStringLiteral("id_equipe_exterieur"));
    // Any kind of position counts, not only that of a player, and it does not tell which of the
    // two teams matched.
    return store
        .findFirst(tables::positions,
                   [&](const QJsonObject &position) {
                       const qint64 team = intOf(position, QStringLiteral("id_equipe"));
                       return intOf(position, QStringLiteral("id_utilisateur")) == userId &&
                           (team == home || team == away);
                   })
        .has_value();
}

// A text of the body, trimmed; null when missing or empty.
QJsonValue optionalText(const QJsonObject &body, const QString &key)
{
    // A value that is not a text reads as empty and so becomes null as well.
    const QString text = body.value(key).toString().trimmed();
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Brings the match counts and the change time of the competition up to date (none: nothing).
void refreshCompetition(ServerContext &context, qint64 competitionId)
{
    if (competitionId == 0)
        return;
    // An id that no longer finds a competition is passed over silently, so the change to the match
    // still succeeds.
    if (const auto competition = context.store.find(competitions::table, competitionId))
        competitions::touch(context, *competition);
}

} // namespace

// SignedIn only asks for a known user; who may change which match is decided in the handlers. The
// ids of a path reach them in the order written: for a selection, the match, then the team, then
// the player.
void MatchesApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/matches/{id}/overview"), Access::SignedIn,
               [this](const ApiCall &call) { return overview(call); });
    router.add("POST", QStringLiteral("/matches"), Access::SignedIn,
               [this](const ApiCall &call) { return create(call); });
    router.add("PUT", QStringLiteral("/matches/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return edit(call); });
    router.add("POST", QStringLiteral("/matches/{id}/start"), Access::SignedIn, running(&MatchesApi::start));
    router.add("POST", QStringLiteral("/matches/{id}/pause"), Access::SignedIn, running(&MatchesApi::pause));
    router.add("POST", QStringLiteral("/matches/{id}/resume"), Access::SignedIn, running(&MatchesApi::resume));
    router.add("POST", QStringLiteral("/matches/{id}/end"), Access::SignedIn, running(&MatchesApi::end));
    router.add("POST", QStringLiteral("/matches/{id}/events"), Access::SignedIn,
               [this](const ApiCall &call) { return addEvent(call); });
    router.add("PUT", QStringLiteral("/matches/{id}/events/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return setEventStatus(call); });
    router.add("POST", QStringLiteral("/matches/{id}/teams/{id}/selection/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return toggleSelection(call); });
}

// Builds the filter for a list of matches; the criteria given must all hold. The function keeps a
// reference to the store, so it must not outlive it, while the texts are copied and the query may
// go away.
std::function<bool(const QJsonObject &match)> MatchesApi::listedBy(const RecordStore &store, const QUrlQuery &query,
                                                                   const QJsonObject &user)
{
    auto value = [&query](const char *key) {
        // Decoded fully, so that %26 is compared as "&", and trimmed, so that a criterion of
        // spaces counts as not given.
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
    };
    const QString status = value("status");
    const QString competition = value("competition_id");
    const QString category = value("categorie");
    const QString genre = value("genre");
    const QString name = value("nom");
    const bool mineOnly = value("mine") == QLatin1String("1");
    // Without any criterion the result is an empty function, which throws if called: the caller
    // must test it first and take that as "no filter".
    if (status.isEmpty() && competition.isEmpty() && category.isEmpty() && genre.isEmpty() && name.isEmpty() &&
        !mineOnly)
        return {};
    const qint64 userId = intOf(user, QStringLiteral("id"));
    return [&store, status, competition, category, genre, name, mineOnly, userId](const QJsonObject &match) {
        if (!status.isEmpty() && match.value(QStringLiteral("statut")).toInt() != status.toInt())
            return false;
        if (!competition.isEmpty() && intOf(match, QStringLiteral("id_competition")) != competition.toLongLong())
            return false;
        if (!category.isEmpty() && match.value(QStringLiteral("categorie")).toString() != category)
            return false;
        if (!genre.isEmpty() && match.value(QStringLiteral("genre")).toString() != genre)
            return false;
        // A part of either team's name is enough, whatever the capitals. It is looked up in the
        // team copies the match carries, which avoids finding two teams for each match.
        if (!name.isEmpty()) {
            const QStringList names{
                match.value(QStringLiteral("home_team")).toObject().value(QStringLiteral("nom")).toString(),
                match.value(QStringLiteral("away_team")).toObject().value(QStringLiteral("nom")).toString()};
            if (std::none_of(names.cbegin(), names.cend(),
                             [&name](const QString &text) { return text.contains(name, Qt::CaseInsensitive); }))
                return false;
        }
        if (mineOnly) {
            // A match is the user's when they created it or own one of its teams; being a player
            // in it is not enough.
            const bool mine = intOf(match, QStringLiteral("id_utilisateur")) == userId ||
                owns(store, intOf(match, QStringLiteral("id_equipe_domicile")), userId) ||
                owns(store, intOf(match, QStringLiteral("id_equipe_exterieur")), userId);
            if (!mine)
                return false;
        }
        return true;
    };
}

HttpResponse MatchesApi::overview(const ApiCall &call) const
{
    const auto match = m_context.store.find(matches::table, call.ids.first());
    if (!match)
        return matchNotFound();
    // The viewer's id is passed on because the photos in the overview are rendered for the user
    // who asks.
    return HttpResponse::json(200, matchOverview(m_context, *match, call.userId()));
}

// Checks the body and fills the match from it, for both creation and editing; no value means it
// was accepted. A refusal may come after some fields were already set, so the caller must then
// drop the match, as create and edit do by returning before anything is stored.
std::optional<HttpResponse> MatchesApi::readDraft(const QJsonObject &body, QJsonObject &match) const
{
    const RecordStore &store = m_context.store;
    const qint64 homeId = intOf(body, QStringLiteral("id_equipe_domicile"));
    const qint64 awayId = intOf(body, QStringLiteral("id_equipe_exterieur"));
    const auto home = store.find(tables::teams, homeId);
    const auto away = store.find(tables::teams, awayId);
    if (!home)
        return HttpResponse::validation(QStringLiteral("id_equipe_domicile"),
                                        QStringLiteral("L'équipe est introuvable."));
    if (!away)
        return HttpResponse::validation(QStringLiteral("id_equipe_exterieur"),
                                        QStringLiteral("L'équipe est introuvable."));
    if (homeId == awayId) {
        return HttpResponse::validation(QStringLiteral("id_equipe_exterieur"),
                                        QStringLiteral("Les deux équipes doivent être différentes."));
    }
    const QString date = body.value(QStringLiteral("date_debut")).toString();
    // The length test is needed besides the parsing, since ISO parsing also takes the date out of
    // a longer text such as "2024-05-01T10:00". Only the ten characters of the date may be stored.
    if (!QDate::fromString(date, Qt::ISODate).isValid() || date.size() != 10)
        return HttpResponse::validation(QStringLiteral("date_debut"), QStringLiteral("La date est invalide."));
    const QString time = body.value(QStringLiteral("heure_debut")).toString();
    if (!QTime::fromString(time, QStringLiteral("HH:mm")).isValid())
        return HttpResponse::validation(QStringLiteral("heure_debut"), QStringLiteral("L'heure est invalide."));
    const qint64 competitionId = intOf(body, QStringLiteral("id_competition"));
    const auto competition =
        competitionId != 0 ? store.find(QStringLiteral("competitions"), competitionId) : std::nullopt;
    // Id 0 means a match outside any competition and is fine; any other id must exist.
    if (competitionId != 0 && !competition)
        return HttpResponse::validation(QStringLiteral("id_competition"),
                                        QStringLiteral("La compétition est introuvable."));
    // The category, gender and field the body leaves out stay as they were.
    const qint64 fieldId = intOf(body.contains(QStringLiteral("lieu")) ? body : match, QStringLiteral("lieu"));
    // A field kept from before is looked up again too, so its copy below is renewed at each edit,
    // and the edit is refused if that field is gone.
    const auto field = fieldId != 0 ? store.find(QStringLiteral("fields"), fieldId) : std::nullopt;
    if (fieldId != 0 && !field)
        return HttpResponse::validation(QStringLiteral("lieu"), QStringLiteral("Le terrain est introuvable."));
    const QStringList officials = {QStringLiteral("id_arbitre_principal"),   QStringLiteral("id_arbitre_de_touche_1"),
                                   QStringLiteral("id_arbitre_de_touche_2"), QStringLiteral("id_commentateur_1"),
                                   QStringLiteral("id_commentateur_2"),      QStringLiteral("id_chronometreur"),
                                   QStringLiteral("id_annonciateur_public")};
    for (const QString &key : officials) {
        const qint64 userId = intOf(body, key);
        if (userId != 0 && !store.find(users::table, userId))
            return HttpResponse::validation(key, QStringLiteral("L'utilisateur est introuvable."));
        // An official's id of 0 is written as null, which is how a post is emptied. These posts
        // are all set again from the body, without falling back on the previous value.
        match.insert(key, userId != 0 ? QJsonValue(userId) : QJsonValue(QJsonValue::Null));
    }

    match.insert(QStringLiteral("id_competition"),
                 competition ? QJsonValue(competitionId) : QJsonValue(QJsonValue::Null));
    match.insert(QStringLiteral("id_equipe_domicile"), homeId);
    match.insert(QStringLiteral("id_equipe_exterieur"), awayId);
    match.insert(QStringLiteral("date_debut"), date);
    match.insert(QStringLiteral("heure_debut"), time);
    for (const QString &key : {QStringLiteral("genre"), QStringLiteral("categorie")}) {
        // On creation a missing key is still written, as null, so that each match has it. On
        // editing a missing key leaves the old value, while an empty text clears it to null.
        if (body.contains(key) || !match.contains(key))
            match.insert(key, optionalText(body, key));
    }
    match.insert(QStringLiteral("lieu"), field ? QJsonValue(fieldId) : QJsonValue(QJsonValue::Null));
    // The match carries copies of its teams, competition and field next to their ids, so it can be
    // shown and filtered by name without further look-ups. They must be set together with the ids,
    // or the two would disagree.
    match.insert(QStringLiteral("home_team"), matches::teamRef(*home));
    match.insert(QStringLiteral("away_team"), matches::teamRef(*away));
    match.insert(QStringLiteral("competition"),
                 competition
                     ? QJsonValue(QJsonObject{{QStringLiteral("id"), competitionId},
                                              {QStringLiteral("nom"), competition->value(QStringLiteral("nom"))}})
                     : QJsonValue(QJsonValue::Null));
    // The season is not read from the body: it is the competition's, and null without one.
    match.insert(QStringLiteral("saison"),
                 competition ? competition->value(QStringLiteral("saison")) : QJsonValue(QJsonValue::Null));
    match.insert(
        QStringLiteral("field"),
        field ? QJsonValue(QJsonObject{{QStringLiteral("id"), fieldId},
                                       {QStringLiteral("nom_terrain"), field->value(QStringLiteral("nom_terrain"))},
                                       {QStringLiteral("lieu"), field->value(QStringLiteral("lieu"))},
                                       {QStringLiteral("photo"), field->value(QStringLiteral("photo"))}})
              : QJsonValue(QJsonValue::Null));
    return std::nullopt;
}

HttpResponse MatchesApi::create(const ApiCall &call)
{
    const QJsonObject body = call.body();
    // Managers and administrators schedule any match; a team owner, matches of their team at home.
    if (!users::isManager(call.user) &&
        !owns(m_context.store, intOf(body, QStringLiteral("id_equipe_domicile")), call.userId()))
        return HttpResponse::forbidden();
    // Creator and state are set here, not taken from the body; readDraft does not touch either.
    QJsonObject match{{QStringLiteral("id_utilisateur"), call.userId()}, {QStringLiteral("statut"), 0}};
    if (auto refusal = readDraft(body, match))
        return *refusal;
    match.insert(QStringLiteral("game_events"), QJsonArray());
    // Empty scores also tell save that there is nothing to recompute yet; end fills them.
    match.insert(QStringLiteral("scores"), QJsonArray());
    match.insert(QStringLiteral("created_at"), m_context.nowText());
    match.insert(QStringLiteral("updated_at"), m_context.nowText());
    // Goes on with the record the store returns, as the steps below and the reply need the match
    // as it was stored.
    match = m_context.store.insert(matches::table, match);
    // Comes after the insertion, so that the new match is in the store when the competition is
    // brought up to date.
    refreshCompetition(m_context, intOf(match, QStringLiteral("id_competition")));
    PropositionsApi::proposeIfFriendly(m_context, match, call.user);
    return HttpResponse::json(201, match);
}

// Open to the match's creator and to administrators. Being a manager is enough to create a match,
// but not to edit one made by somebody else.
HttpResponse MatchesApi::edit(const ApiCall &call)
{
    auto match = m_context.store.find(matches::table, call.ids.first());
    if (!match)
        return matchNotFound();
    if (intOf(*match, QStringLiteral("id_utilisateur")) != call.userId() && !users::isAdmin(call.user))
        return HttpResponse::forbidden();
    // Teams and date are fixed once the match has started, since the events already recorded refer
    // to the teams by id.
    if (match->value(QStringLiteral("statut")).toInt() != 0)
        return wrongState(QStringLiteral("Seul un match à venir peut être modifié."));
    // Must be read before readDraft, which overwrites it in the same object.
    const qint64 previousCompetition = intOf(*match, QStringLiteral("id_competition"));
    if (auto refusal = readDraft(call.body(), *match))
        return *refusal;
    save(*match);
    // Save refreshes the new competition only. When the match moves from competition 3 to 5,
    // number 3 has lost a match and needs refreshing too; this happens after saving, once the
    // store no longer links them.
    if (previousCompetition != intOf(*match, QStringLiteral("id_competition")))
        refreshCompetition(m_context, previousCompetition);
    return HttpResponse::json(200, *match);
}

// Wraps a handler with what start, pause, resume and end have in common: finding the match and
// checking that the user may run it. The handler receives its own copy, so its changes count only
// once it saves them. The returned function holds this object's address, which must remain valid
// as long as the routes are in use.
RouteHandler MatchesApi::running(HttpResponse (MatchesApi::*handler)(QJsonObject match))
{
    return [this, handler](const ApiCall &call) {
        const auto match = m_context.store.find(matches::table, call.ids.first());
        if (!match)
            return matchNotFound();
        if (!matches::mayRun(*match, call.user))
            return HttpResponse::forbidden();
        return (this->*handler)(*match);
    };
}

HttpResponse MatchesApi::start(QJsonObject match)
{
    if (match.value(QStringLiteral("statut")).toInt() != 0)
        return wrongState(QStringLiteral("Seul un match à venir peut démarrer."));
    // A friendly still waiting for the other team's answer cannot start; the check comes before
    // any change, so a refusal leaves the match as it was.
    if (PropositionsApi::awaitsAnswer(m_context.store, recordId(match)))
        return wrongState(QStringLiteral("Le match amical attend la réponse de l'équipe adverse."));
    // Set before record, because record saves the match: set afterwards, the new state would be in
    // the reply but not in the store.
    match.insert(QStringLiteral("statut"), 1);
    // Zero seconds counted, running from now. The event below is given the same 0 and so reads
    // "00:00".
    matches::storeClock(m_context, recordId(match), {0, m_context.now()});
    record(match, matches::startEvent, 0);
    return HttpResponse::json(200, match);
}

HttpResponse MatchesApi::pause(QJsonObject match)
{
    const matches::Clock clock = matches::clockOf(m_context, match);
    // Both conditions are needed: a match under way may already be paused, and pausing twice would
    // add a second pause event.
    if (match.value(QStringLiteral("statut")).toInt() != 1 || !clock.running())
        return wrongState(QStringLiteral("Le match n'est pas en cours de jeu."));
    // Worked out once, so that the stored clock and the event agree. With 900 seconds counted and
    // 90 more since then, both get 990, written "16:30".
    const qint64 seconds = clock.secondsAt(m_context.now());
    // The empty date stops the clock, and the seconds counted so far are kept for resume.
    matches::storeClock(m_context, recordId(match), {seconds, {}});
    record(match, matches::pauseEvent, seconds);
    return HttpResponse::json(200, match);
}

HttpResponse MatchesApi::resume(QJsonObject match)
{
    const matches::Clock clock = matches::clockOf(m_context, match);
    if (match.value(QStringLiteral("statut")).toInt() != 1 || clock.running())
        return wrongState(QStringLiteral("Le match n'est pas arrêté."));
    // Keeps the seconds and only sets a new starting moment, so the time spent paused is not
    // counted: stopped at 990, the clock goes on from 990.
    matches::storeClock(m_context, recordId(match), {clock.seconds, m_context.now()});
    record(match, matches::resumeEvent, clock.seconds);
    return HttpResponse::json(200, match);
}

HttpResponse MatchesApi::end(QJsonObject match)
{
    // A paused match may be ended as well, so the clock is not asked to be running, unlike in
    // pause.
    if (match.value(QStringLiteral("statut")).toInt() != 1)
        return wrongState(QStringLiteral("Le match n'est pas en cours."));
    // For a paused match this is simply the time at which it stopped.
    const qint64 seconds = matches::clockOf(m_context, match).secondsAt(m_context.now());
    matches::storeClock(m_context, recordId(match), {seconds, {}});
    // Must come before scoreRows, which leaves each team's result null unless the match has statut
    // 3.
    match.insert(QStringLiteral("statut"), 3);
    match.insert(QStringLiteral("scores"), matches::scoreRows(match));
    // Saves everything set above. As the scores are no longer empty, save counts them once more;
    // the end event belongs to no team and changes nothing in them.
    record(match, matches::endEvent, seconds);
    return HttpResponse::json(200, match);
}

// Records a team's event during play or a pause; the checks run from the match to the team, type,
// time and player, and the first that fails is reported alone.
HttpResponse MatchesApi::addEvent(const ApiCall &call)
{
    auto match = m_context.store.find(matches::table, call.ids.first());
    if (!match)
        return matchNotFound();
    if (!matches::mayRun(*match, call.user))
        return HttpResponse::forbidden();
    if (match->value(QStringLiteral("statut")).toInt() != 1)
        return wrongState(QStringLiteral("Le match n'est pas en cours."));
    const QJsonObject body = call.body();
    const qint64 teamId = intOf(body, QStringLiteral("id_equipe"));
    // Also keeps out team id 0, which marks the events of the match itself.
    if (teamId != intOf(*match, QStringLiteral("id_equipe_domicile")) &&
        teamId != intOf(*match, QStringLiteral("id_equipe_exterieur")))
        return HttpResponse::validation(QStringLiteral("id_equipe"), QStringLiteral("L'équipe ne joue pas ce match."));
    const QString type = body.value(QStringLiteral("jeu")).toString().trimmed();
    if (type.isEmpty())
        return HttpResponse::validation(QStringLiteral("jeu"), QStringLiteral("Le type d'évènement est requis."));
    // An unknown type is refused rather than stored, since the counts go by exact text and a
    // misspelt goal would not show in the score.
    if (!matches::isTeamEventType(type))
        return HttpResponse::validation(QStringLiteral("jeu"), QStringLiteral("Ce type d'évènement est inconnu."));
    const QString temps = body.value(QStringLiteral("temps")).toString().trimmed();
    if (temps.isEmpty())
        return HttpResponse::validation(QStringLiteral("temps"), QStringLiteral("Le temps de jeu est requis."));
    // Checked strictly here because clockSeconds turns what it cannot read into 0, and below that
    // would set the match's clock back to the beginning.
    if (!matches::readEventClock(temps))
        return HttpResponse::validation(
            QStringLiteral("temps"),
            QStringLiteral("Le temps de jeu doit s'écrire MM:SS (au plus %1 minutes).").arg(matches::maxClockMinutes));
    const auto player = m_context.store.find(users::table, intOf(body, QStringLiteral("id_utilisateur")));
    if (!player)
        return HttpResponse::validation(QStringLiteral("id_utilisateur"), QStringLiteral("Le joueur est introuvable."));
    // The player has to belong to one of the two teams, not necessarily to the one the event is
    // credited to.
    if (!playsIn(m_context.store, *match, recordId(*player)))
        return HttpResponse::validation(QStringLiteral("id_utilisateur"),
                                        QStringLiteral("Ce joueur n'est membre d'aucune des deux équipes."));
    // Stores a summary of the player in the event, so that the scorers can be listed without
    // looking up the user.
    const QJsonObject event{{QStringLiteral("id"), matches::nextEventId(m_context.store)},
                            {QStringLiteral("id_match"), recordId(*match)},
                            {QStringLiteral("id_equipe"), teamId},
                            {QStringLiteral("id_utilisateur"), recordId(*player)},
                            {QStringLiteral("jeu"), type},
                            {QStringLiteral("temps"), temps},
                            {QStringLiteral("statut"), 1},
                            {QStringLiteral("player"), users::personRef(*player)}};
    // The array read from the match is a copy: it has to be put back after appending, or the new
    // event would be lost.
    QJsonArray events = match->value(QStringLiteral("game_events")).toArray();
    events.append(event);
    match->insert(QStringLiteral("game_events"), events);
    // The console stamps an event with its own clock; the match's clock goes on from there,
    // so that a pause or the end is stamped as the console counts.
    const matches::Clock clock = matches::clockOf(m_context, *match);
    // Whether the clock runs is kept, only its time changes: if the server counts 742 seconds and
    // an event comes in at "12:30", the clock goes on from 750, and a pause 20 seconds later is
    // stamped "12:50". An event entered during a pause moves the time but leaves the clock
    // stopped.
    matches::storeClock(m_context, recordId(*match),
                        {matches::clockSeconds(temps), clock.running() ? m_context.now() : QDateTime()});
    save(*match);
    return HttpResponse::json(201, event);
}

// Cancels an event with 0 or brings it back with 1. The event stays in the list either way;
// validEvents then passes over a cancelled one wherever events are counted.
HttpResponse MatchesApi::setEventStatus(const ApiCall &call)
{
    auto match = m_context.store.find(matches::table, call.ids.at(0));
    if (!match)
        return matchNotFound();
    if (!matches::mayRun(*match, call.user))
        return HttpResponse::forbidden();
    // Once the match is over its events are fixed, so the scores written by end stay in line with
    // them.
    if (const int matchStatus = match->value(QStringLiteral("statut")).toInt(); matchStatus != 1)
        return wrongState(matchStatus == 3 ? QStringLiteral("Le match est terminé : ses évènements ne changent plus.")
                                           : QStringLiteral("Le match n'est pas en cours."));
    const QJsonValue statut = call.body().value(QStringLiteral("statut"));
    // Only the numbers 0 and 1 pass; true, "1" and 0.5 are refused. A missing statut is refused
    // too, instead of being read as 0 and cancelling the event.
    if (!statut.isDouble() || (statut.toDouble() != 0 && statut.toDouble() != 1))
        return HttpResponse::validation(QStringLiteral("statut"), QStringLiteral("Le statut doit valoir 0 ou 1."));
    QJsonArray events = match->value(QStringLiteral("game_events")).toArray();
    for (qsizetype i = 0; i < events.size(); ++i) {
        QJsonObject event = events.at(i).toObject();
        if (intOf(event, QStringLiteral("id")) != call.ids.at(1))
            continue;
        event.insert(QStringLiteral("statut"), statut.toInt());
        // Event and array are both copies, so the change is written back step by step: event into
        // array, array into match, match into store.
        events.replace(i, event);
        match->insert(QStringLiteral("game_events"), events);
        save(*match);
        return HttpResponse::json(200, event);
    }
    // Reached when no event of this match has the id, even if another match has an event with it.
    return HttpResponse::message(404, QStringLiteral("Évènement introuvable."));
}

// One call convokes the player, the next withdraws them; the row in the selections table is the
// only record of it, and its presence means convoked.
HttpResponse MatchesApi::toggleSelection(const ApiCall &call)
{
    const auto match = m_context.store.find(matches::table, call.ids.at(0));
    if (!match)
        return matchNotFound();
    const qint64 teamId = call.ids.at(1);
    const qint64 playerId = call.ids.at(2);
    // Answers 404 and not a validation error, because the team's id comes from the path and not
    // from the body.
    if (teamId != intOf(*match, QStringLiteral("id_equipe_domicile")) &&
        teamId != intOf(*match, QStringLiteral("id_equipe_exterieur")))
        return HttpResponse::message(404, QStringLiteral("Cette équipe ne joue pas ce match."));
    // Only the team's owner; an administrator who does not own it may not.
    if (!owns(m_context.store, teamId, call.userId()))
        return HttpResponse::forbidden();
    const bool member = m_context.store
                            .findFirst(QStringLiteral("positions"),
                                       [&](const QJsonObject &position) {
                                           return intOf(position, QStringLiteral("id_equipe")) == teamId &&
                                               intOf(position, QStringLiteral("id_utilisateur")) == playerId;
                                       })
                            .has_value();
    // Checked before it is known which way the call goes, so withdrawing a player also requires
    // that they still belong to the team.
    if (!member)
        return HttpResponse::validation(QStringLiteral("id_utilisateur"),
                                        QStringLiteral("Ce joueur n'est pas membre de l'équipe."));
    // Match, team and player together identify a row; leaving one out would also withdraw the
    // player from other matches, or their team-mates from this one.
    auto isRow = [&](const QJsonObject &row) {
        return intOf(row, QStringLiteral("id_match")) == recordId(*match) &&
            intOf(row, QStringLiteral("id_equipe")) == teamId &&
            intOf(row, QStringLiteral("id_utilisateur")) == playerId;
    };
    // Removing comes first and its count decides: if a row was there, the player is now withdrawn;
    // if none was, the row is added below. Should there be several equal rows, they all go at
    // once.
    const bool withdrawn = m_context.store.removeIf(matches::selectionsTable, isRow) > 0;
    if (!withdrawn) {
        m_context.store.insert(matches::selectionsTable,
                               {{QStringLiteral("id_match"), recordId(*match)},
                                {QStringLiteral("id_equipe"), teamId},
                                {QStringLiteral("id_utilisateur"), playerId}});
    }
    // The statut is the state after the call, 1 for convoked and 0 for withdrawn, so the client
    // need not know the state before.
    return HttpResponse::json(
        200,
        QJsonObject{{QStringLiteral("statut"), withdrawn ? 0 : 1},
                    {QStringLiteral("message"),
                     withdrawn ? QStringLiteral("Joueur retiré.") : QStringLiteral("Joueur convoqué.")}});
}

// Adds an event of the match itself and saves the match, so the caller must have made its other
// changes first. The match is taken by reference: the caller then replies with the event included.
void MatchesApi::record(QJsonObject &match, const QString &type, qint64 seconds)
{
    QJsonArray events = match.value(QStringLiteral("game_events")).toArray();
    events.append(
        matches::matchEvent(matches::nextEventId(m_context.store), recordId(match), type, matches::clockText(seconds)));
    match.insert(QStringLiteral("game_events"), events);
    save(match);
}

// Stores the match and brings what depends on it up to date. The caller's object is changed as
// well, so its reply shows the same scores and change time as the store.
void MatchesApi::save(QJsonObject &match)
{
    // Empty scores mean the match has not ended, and they are left empty; once filled, they are
    // counted again from the events at each save.
    if (!match.value(QStringLiteral("scores")).toArray().isEmpty())
        match.insert(QStringLiteral("scores"), matches::scoreRows(match));
    match.insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(matches::table, match);
    // After the replacement, so that the competition is refreshed with this change already in the
    // store.
    refreshCompetition(m_context, intOf(match, QStringLiteral("id_competition")));
}

} // namespace kelza::devserver
