/*
 * Converts matches and their nested records between JSON and structs, and works out goals, valid
 * events and operating rights from them. MatchGame::fromJson hands each nested object or list to
 * the reader of its own type, and toJson writes the same keys back. That symmetry matters because
 * MatchesRepository gives both functions to its cache: a key changed on one side only would be
 * lost on a round trip. Goals come from the score rows first and from the events otherwise.
 */
#include "features/matches/data/models/match_game.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

#include <QHash>

#include <boost/json/object.hpp>

#include <algorithm>

namespace kelza {

// The id and name go through the plain readers, the logo and place through the optional ones, so a
// team without these two is still accepted.
MatchTeamRef MatchTeamRef::fromJson(const boost::json::object &json)
{
    MatchTeamRef team;
    team.id = json::readInt(json, "id");
    team.nom = json::readString(json, "nom");
    team.logo = json::readOptionalString(json, "logo");
    team.lieu = json::readOptionalString(json, "lieu");
    return team;
}

// Writes all four keys even when logo or lieu is absent, so the object has the same shape for
// every team.
boost::json::object MatchTeamRef::toJson() const
{
    return {
        {"id", id},
        {"nom", json::toJsonValue(nom)},
        {"logo", json::toJsonValue(logo)},
        {"lieu", json::toJsonValue(lieu)},
    };
}

// Both fields use the plain readers; this record has no optional part.
MatchCompetitionRef MatchCompetitionRef::fromJson(const boost::json::object &json)
{
    MatchCompetitionRef competition;
    competition.id = json::readInt(json, "id");
    competition.nom = json::readString(json, "nom");
    return competition;
}

boost::json::object MatchCompetitionRef::toJson() const
{
    return {{"id", id}, {"nom", json::toJsonValue(nom)}};
}

// Only the id uses the plain reader: a field may come without name, place or photo.
MatchFieldRef MatchFieldRef::fromJson(const boost::json::object &json)
{
    MatchFieldRef field;
    field.id = json::readInt(json, "id");
    field.nomTerrain = json::readOptionalString(json, "nom_terrain");
    field.lieu = json::readOptionalString(json, "lieu");
    field.photo = json::readOptionalString(json, "photo");
    return field;
}

boost::json::object MatchFieldRef::toJson() const
{
    return {
        {"id", id},
        {"nom_terrain", json::toJsonValue(nomTerrain)},
        {"lieu", json::toJsonValue(lieu)},
        {"photo", json::toJsonValue(photo)},
    };
}

// Reads one event of a match. The ids, the type and the time use the plain readers, while the
// status has a default and the player record may be absent.
GameEvent GameEvent::fromJson(const boost::json::object &json)
{
    GameEvent event;
    event.id = json::readInt(json, "id");
    event.idMatch = json::readInt(json, "id_match");
    event.idEquipe = json::readInt(json, "id_equipe");
    event.idUtilisateur = json::readInt(json, "id_utilisateur");
    event.jeu = json::readString(json, "jeu");
    event.temps = json::readString(json, "temps");
    // An event without a status counts as valid: 1 is the value validEvents() looks for.
    event.statut = json::readIntOr(json, "statut", 1);
    event.player = json::readOptionalRecord(json, "player", GamePlayerRef::fromJson);
    return event;
}

// The status is written as a plain number, so one that was filled in by default is explicit after
// a round trip.
boost::json::object GameEvent::toJson() const
{
    return {
        {"id", id},
        {"id_match", idMatch},
        {"id_equipe", idEquipe},
        {"id_utilisateur", idUtilisateur},
        {"jeu", json::toJsonValue(jeu)},
        {"temps", json::toJsonValue(temps)},
        {"statut", statut},
        {"player", json::recordOrNull(player)},
    };
}

// Reads the row of one team in one match. The two ids use the plain reader; each counter falls
// back to 0, so a row that lists only some statistics is accepted.
MatchScore MatchScore::fromJson(const boost::json::object &json)
{
    MatchScore score;
    score.id = json::readInt(json, "id");
    score.idEquipe = json::readInt(json, "id_equipe");
    // A row without "buts" therefore gives 0 goals, and goalsOf() takes that 0 as the team's
    // score.
    score.buts = json::readIntOr(json, "buts", 0);
    score.butsEncaisses = json::readIntOr(json, "buts_encaisses", 0);
    score.tiresCadres = json::readIntOr(json, "tires_cadres", 0);
    score.tiresNonCadres = json::readIntOr(json, "tires_non_cadres", 0);
    score.tiresAuButs = json::readIntOr(json, "tires_au_buts", 0);
    score.coupsFrancs = json::readIntOr(json, "coups_francs", 0);
    score.corners = json::readIntOr(json, "corners", 0);
    score.cartonsJaunes = json::readIntOr(json, "cartons_jaunes", 0);
    score.cartonsRouges = json::readIntOr(json, "cartons_rouges", 0);
    score.resultat = json::readOptionalString(json, "resultat");
    return score;
}

boost::json::object MatchScore::toJson() const
{
    return {
        {"id", id},
        {"id_equipe", idEquipe},
        {"buts", buts},
        {"buts_encaisses", butsEncaisses},
        {"tires_cadres", tiresCadres},
        {"tires_non_cadres", tiresNonCadres},
        {"tires_au_buts", tiresAuButs},
        {"coups_francs", coupsFrancs},
        {"corners", corners},
        {"cartons_jaunes", cartonsJaunes},
        {"cartons_rouges", cartonsRouges},
        {"resultat", json::toJsonValue(resultat)},
    };
}

// Reads a match as the server sends it or as toJson wrote it. An "id", owner id or team id that is
// missing or no number refuses the whole match with json::JsonTypeError; the other fields may be
// absent.
MatchGame MatchGame::fromJson(const boost::json::object &json)
{
    MatchGame match;
    match.id = json::readInt(json, "id");
    match.idUtilisateur = json::readInt(json, "id_utilisateur");
    match.idCompetition = json::readOptionalInt(json, "id_competition");
    match.idEquipeDomicile = json::readInt(json, "id_equipe_domicile");
    match.idEquipeExterieur = json::readInt(json, "id_equipe_exterieur");
    // A match without a status is read as 0, still to come.
    match.statut = json::readIntOr(json, "statut", 0);
    match.dateDebut = json::readOptionalString(json, "date_debut");
    match.heureDebut = json::readOptionalString(json, "heure_debut");
    // Absent and 0 stay distinct here; canOperate() treats both as nobody assigned.
    match.idAnnonciateurPublic = json::readOptionalInt(json, "id_annonciateur_public");
    match.genre = json::readOptionalString(json, "genre");
    match.categorie = json::readOptionalString(json, "categorie");
    match.lieu = json::readOptionalInt(json, "lieu");
    match.saison = json::readOptionalString(json, "saison");
    match.idArbitrePrincipal = json::readOptionalInt(json, "id_arbitre_principal");
    match.idArbitreDeTouche1 = json::readOptionalInt(json, "id_arbitre_de_touche_1");
    match.idArbitreDeTouche2 = json::readOptionalInt(json, "id_arbitre_de_touche_2");
    match.idCommentateur1 = json::readOptionalInt(json, "id_commentateur_1");
    match.idCommentateur2 = json::readOptionalInt(json, "id_commentateur_2");
    match.idChronometreur = json::readOptionalInt(json, "id_chronometreur");
    // The team records are optional while the team ids above are not, so code that needs to
    // identify a team should use the ids.
    match.homeTeam = json::readOptionalRecord(json, "home_team", MatchTeamRef::fromJson);
    match.awayTeam = json::readOptionalRecord(json, "away_team", MatchTeamRef::fromJson);
    match.competition = json::readOptionalRecord(json, "competition", MatchCompetitionRef::fromJson);
    match.field = json::readOptionalRecord(json, "field", MatchFieldRef::fromJson);
    // An absent list stays none and does not become an empty list, so toJson can write the
    // difference back. validEvents() and scoreForTeam() both check for none before reading.
    match.gameEvents = json::readOptionalRecordList(json, "game_events", GameEvent::fromJson);
    match.scores = json::readOptionalRecordList(json, "scores", MatchScore::fromJson);
    match.updatedAt = json::readOptionalString(json, "updated_at");
    return match;
}

// Covers each key that fromJson reads, the nested records included. A field added to the reader
// has to be added here too, or it disappears when the match is written and read again.
boost::json::object MatchGame::toJson() const
{
    return {
        {"id", id},
        {"id_utilisateur", idUtilisateur},
        {"id_competition", json::toJsonValue(idCompetition)},
        {"id_equipe_domicile", idEquipeDomicile},
        {"id_equipe_exterieur", idEquipeExterieur},
        {"statut", statut},
        {"date_debut", json::toJsonValue(dateDebut)},
        {"heure_debut", json::toJsonValue(heureDebut)},
        {"id_annonciateur_public", json::toJsonValue(idAnnonciateurPublic)},
        {"genre", json::toJsonValue(genre)},
        {"categorie", json::toJsonValue(categorie)},
        {"lieu", json::toJsonValue(lieu)},
        {"saison", json::toJsonValue(saison)},
        {"id_arbitre_principal", json::toJsonValue(idArbitrePrincipal)},
        {"id_arbitre_de_touche_1", json::toJsonValue(idArbitreDeTouche1)},
        {"id_arbitre_de_touche_2", json::toJsonValue(idArbitreDeTouche2)},
        {"id_commentateur_1", json::toJsonValue(idCommentateur1)},
        {"id_commentateur_2", json::toJsonValue(idCommentateur2)},
        {"id_chronometreur", json::toJsonValue(idChronometreur)},
        {"home_team", json::recordOrNull(homeTeam)},
        {"away_team", json::recordOrNull(awayTeam)},
        {"competition", json::recordOrNull(competition)},
        {"field", json::recordOrNull(field)},
        {"game_events", json::recordArrayOrNull(gameEvents)},
        {"scores", json::recordArrayOrNull(scores)},
        {"updated_at", json::toJsonValue(updatedAt)},
    };
}

// Returns copies in their original order; changing them does not alter the match. A match without
// an event list gives an empty list, the same as one without valid events.
QList<GameEvent> MatchGame::validEvents() const
{
    QList<GameEvent> valid;
    if (!gameEvents)
        return valid;
    // Exactly 1 is kept; 0, which setEventStatus() sends to cancel an event, and other values are
    // dropped.
    std::copy_if(gameEvents->cbegin(), gameEvents->cend(), std::back_inserter(valid),
                 [](const GameEvent &event) { return event.statut == 1; });
    return valid;
}

// Finds the row by team id and returns a copy. If a team has several rows, the first one in the
// list is used.
std::optional<MatchScore> MatchGame::scoreForTeam(qint64 teamId) const
{
    if (!scores)
        return std::nullopt;
    const auto row = std::find_if(scores->cbegin(), scores->cend(),
                                  [teamId](const MatchScore &score) { return score.idEquipe == teamId; });
    // Scores may be present without a row for this team; the result is then none, as when there
    // are no scores, and goalsOf() falls back to the events.
    if (row == scores->cend())
        return std::nullopt;
    return *row;
}

// Uses the team id of the match and not the homeTeam record, so it also works when that record was
// not sent.
qint64 MatchGame::homeGoals() const
{
    return goalsOf(idEquipeDomicile);
}

qint64 MatchGame::awayGoals() const
{
    return goalsOf(idEquipeExterieur);
}

// Tells whether the user may run the match: its owner, or the public announcer assigned to it.
bool MatchGame::canOperate(qint64 userId) const
{
    if (userId == idUtilisateur)
        return true;
    // An id of 0 means unassigned, as in MatchDraft. Without the test against 0, a user id of 0
    // would match an unassigned announcer.
    return idAnnonciateurPublic && *idAnnonciateurPublic != 0 && *idAnnonciateurPublic == userId;
}

// A score row wins over the events, even when it says 0: with buts = 0 and two valid goal events
// the result is 0. The events are counted only when the team has no row, so the two sources are
// never added together.
qint64 MatchGame::goalsOf(qint64 teamId) const
{
    if (const std::optional<MatchScore> row = scoreForTeam(teamId))
        return row->buts;
    return countGoals(teamId);
}

// Counts through validEvents(), so cancelled goals are left out. With three goal events for the
// team, one of them with status 0, the result is 2.
qint64 MatchGame::countGoals(qint64 teamId) const
{
    const QList<GameEvent> valid = validEvents();
    return std::count_if(valid.cbegin(), valid.cend(), [teamId](const GameEvent &event) {
        // The type is compared exactly, accent and capitals included. It is the API's text, not
        // the "But" that label() shows. The goal goes to the team named in the event.
        return event.idEquipe == teamId && event.jeu == u"Buts Marqués";
    });
}

// Maps the API's event type to the singular label shown to the user. The keys must match the API's
// spelling exactly, since the lookup ignores neither case nor accents; that is why the start of
// the match is listed both with and without its accent.
QString GameEventType::label(const QString &type)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("Buts Marqués"), QStringLiteral("But")},
        {QStringLiteral("Passes Décisives"), QStringLiteral("Passe décisive")},
        {QStringLiteral("Coups Francs"), QStringLiteral("Coup franc")},
        {QStringLiteral("Tirs au But"), QStringLiteral("Pénalty")},
        {QStringLiteral("Tirs Cadrés"), QStringLiteral("Tir cadré")},
        {QStringLiteral("Tirs non Cadrés"), QStringLiteral("Tir non cadré")},
        {QStringLiteral("Corners"), QStringLiteral("Corner")},
        {QStringLiteral("Cartons Jaunes"), QStringLiteral("Carton jaune")},
        {QStringLiteral("Cartons Rouges"), QStringLiteral("Carton rouge")},
        {QStringLiteral("Début de match"), QStringLiteral("Début de match")},
        {QStringLiteral("Debut de match"), QStringLiteral("Début de match")},
        {QStringLiteral("Fin de match"), QStringLiteral("Fin de match")},
    };
    // The type itself is the default, so one that is not in the table is shown as it came and not
    // as an empty text.
    return labels.value(type, type);
}

} // namespace kelza
