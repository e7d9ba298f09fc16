#pragma once

#include "features/matches/data/models/match_game.h"
#include "features/matches/data/models/match_overview.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

class ApiClient;

// What the match form sends to create or edit a match.
struct MatchDraft
{
    // The edited match; none for a new one.
    std::optional<qint64> id;
    qint64 idEquipeDomicile = 0;
    qint64 idEquipeExterieur = 0;
    // "YYYY-MM-DD" and "HH:MM".
    QString dateDebut;
    QString heureDebut;
    // 0: a match outside any competition.
    qint64 idCompetition = 0;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    // The playing field.
    std::optional<qint64> lieu;
    // The officials' user ids, 0 when unassigned.
    qint64 idArbitrePrincipal = 0;
    qint64 idArbitreDeTouche1 = 0;
    qint64 idArbitreDeTouche2 = 0;
    qint64 idCommentateur1 = 0;
    qint64 idCommentateur2 = 0;
    qint64 idChronometreur = 0;
    qint64 idAnnonciateurPublic = 0;

    // From "id_equipe_domicile" to "id_annonciateur_public" in the order above, without
    // the id; a competition of 0 and an absent category, gender or venue are left out,
    // unassigned officials go as 0.
    boost::json::object toJson() const;

    bool operator==(const MatchDraft &) const = default;
};

// A user who holds a post, offered as a match official.
struct OfficialCandidate
{
    qint64 id = 0;
    // nom then prenoms, trimmed.
    QString name;

    bool operator==(const OfficialCandidate &) const = default;
};

// The match requests that are not cached: the overview, the filtered list, creating and
// editing, pausing and resuming, the players' convocations and the officials lookup. A
// transport error reaches the caller as a Failure; any other error (an answer a strict
// reader refuses: json::JsonTypeError) passes unchanged.
class MatchExtrasRepository
{
public:
    // The client must outlive the repository.
    explicit MatchExtrasRepository(ApiClient &api);

    // Everything the match screens show of one match.
    QCoro::Task<MatchOverview> overview(qint64 matchId);
    // Up to 100 matches: those of the status (0 to come … 3 finished), the competition,
    // the category and the gender when given (an empty text counts as none), whose name
    // holds `search` when it is not empty, and only the user's own when `mine`.
    QCoro::Task<QList<MatchGame>> list(std::optional<qint64> status, std::optional<qint64> competitionId,
                                       std::optional<QString> categorie, std::optional<QString> genre, bool mine,
                                       QString search);
    // Creates the match (a draft without id) or edits it; gives the server's match.
    QCoro::Task<MatchGame> save(MatchDraft draft);
    QCoro::Task<> pause(qint64 matchId);
    QCoro::Task<> resume(qint64 matchId);
    // Convokes the player into the team's selection for the match, or withdraws them;
    // gives the new state: 1 convoked, 0 not (also for an answer without "statut", or
    // with a number that does not fit an integer). A "statut" that is no number throws
    // json::JsonTypeError.
    QCoro::Task<qint64> toggleSelection(qint64 matchId, qint64 teamId, qint64 playerId);
    // Up to 100 users holding the post ("Arbitre"…). A user whose "id" is missing, no
    // number, or a number that does not fit an integer fails the whole lookup
    // (json::JsonTypeError).
    QCoro::Task<QList<OfficialCandidate>> usersByPoste(QString poste);

private:
    ApiClient &m_api;
};

} // namespace kelza
