#pragma once

#include "shared/models/person_ref.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

// The match records, as the server sends them, the cache stores them and every match,
// competition and calendar view reads them. Read strictly: a required key missing or
// null, or a value of another JSON type (a number sent as text included), throws
// json::JsonTypeError. Integers are JSON numbers; a real is truncated toward zero.
namespace kelza {

// The player an event names; also a competition's follower.
using GamePlayerRef = PersonRef;

struct MatchTeamRef
{
    qint64 id = 0;
    QString nom;
    std::optional<QString> logo;
    std::optional<QString> lieu;

    static MatchTeamRef fromJson(const boost::json::object &json);
    // "id", "nom", "logo", "lieu".
    boost::json::object toJson() const;

    bool operator==(const MatchTeamRef &) const = default;
};

struct MatchCompetitionRef
{
    qint64 id = 0;
    QString nom;

    static MatchCompetitionRef fromJson(const boost::json::object &json);
    // "id", "nom".
    boost::json::object toJson() const;

    bool operator==(const MatchCompetitionRef &) const = default;
};

// A playing field (venue) inside a match or a competition.
struct MatchFieldRef
{
    qint64 id = 0;
    std::optional<QString> nomTerrain;
    std::optional<QString> lieu;
    std::optional<QString> photo;

    static MatchFieldRef fromJson(const boost::json::object &json);
    // "id", "nom_terrain", "lieu", "photo".
    boost::json::object toJson() const;

    bool operator==(const MatchFieldRef &) const = default;
};

// One recorded event. `idEquipe` is 0 for an event of the whole match (start, end).
struct GameEvent
{
    qint64 id = 0;
    qint64 idMatch = 0;
    qint64 idEquipe = 0;
    qint64 idUtilisateur = 0;
    QString jeu;
    // The match clock, "MM:SS".
    QString temps;
    // 1 valid; any other value cancelled.
    qint64 statut = 1;
    std::optional<GamePlayerRef> player;

    static GameEvent fromJson(const boost::json::object &json);
    // The eight keys in order; an absent player as null.
    boost::json::object toJson() const;

    bool operator==(const GameEvent &) const = default;
};

// One team's totals for a match, as the server computes them. The nine counts are 0
// when missing or null.
struct MatchScore
{
    qint64 id = 0;
    qint64 idEquipe = 0;
    qint64 buts = 0;
    qint64 butsEncaisses = 0;
    qint64 tiresCadres = 0;
    qint64 tiresNonCadres = 0;
    qint64 tiresAuButs = 0;
    qint64 coupsFrancs = 0;
    qint64 corners = 0;
    qint64 cartonsJaunes = 0;
    qint64 cartonsRouges = 0;
    std::optional<QString> resultat;

    static MatchScore fromJson(const boost::json::object &json);
    // The twelve keys in order.
    boost::json::object toJson() const;

    bool operator==(const MatchScore &) const = default;
};

struct MatchGame
{
    qint64 id = 0;
    // The user who created the match.
    qint64 idUtilisateur = 0;
    // None for a match outside any competition.
    std::optional<qint64> idCompetition;
    qint64 idEquipeDomicile = 0;
    qint64 idEquipeExterieur = 0;
    // 0 to come, 1 live, 2 cancelled, 3 finished.
    qint64 statut = 0;
    std::optional<QString> dateDebut;
    std::optional<QString> heureDebut;
    std::optional<qint64> idAnnonciateurPublic;
    std::optional<QString> genre;
    std::optional<QString> categorie;
    // The playing field's id.
    std::optional<qint64> lieu;
    std::optional<QString> saison;
    std::optional<qint64> idArbitrePrincipal;
    std::optional<qint64> idArbitreDeTouche1;
    std::optional<qint64> idArbitreDeTouche2;
    std::optional<qint64> idCommentateur1;
    std::optional<qint64> idCommentateur2;
    std::optional<qint64> idChronometreur;
    std::optional<MatchTeamRef> homeTeam;
    std::optional<MatchTeamRef> awayTeam;
    std::optional<MatchCompetitionRef> competition;
    std::optional<MatchFieldRef> field;
    // Absent (not empty) when the key is missing or null; the computations below treat
    // an absent list as an empty one.
    std::optional<QList<GameEvent>> gameEvents;
    std::optional<QList<MatchScore>> scores;
    std::optional<QString> updatedAt;

    static MatchGame fromJson(const boost::json::object &json);
    // The 26 keys in order, absent values as null.
    boost::json::object toJson() const;

    // The events whose statut is exactly 1, in their order.
    QList<GameEvent> validEvents() const;
    // The first score row of `teamId`.
    std::optional<MatchScore> scoreForTeam(qint64 teamId) const;
    // The goals of the team's first score row, whatever their number; only without a
    // row, the team's valid "Buts Marqués" events.
    qint64 homeGoals() const;
    qint64 awayGoals() const;
    // Whether `userId` may run the match: its creator, or its public announcer when one
    // is set and is not 0.
    bool canOperate(qint64 userId) const;

    bool operator==(const MatchGame &) const = default;

private:
    qint64 goalsOf(qint64 teamId) const;
    qint64 countGoals(qint64 teamId) const;
};

// The short labels of the event types, shown on the live console's buttons.
struct GameEventType
{
    // Compared exactly; an unknown type is its own label.
    static QString label(const QString &type);
};

} // namespace kelza
