#pragma once

#include "features/competitions/data/models/competition.h"
#include "features/matches/data/models/match_game.h"
#include "shared/models/ranked_player.h"
#include "shared/models/standing_row.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

// The competition answers that are not cached: one competition's overview, the standings
// of every competition, a team's players' selection, the linkable resources and the
// fixture-generation request. Read leniently: numbers may come as text, a missing or
// mistyped text is none, a number 0, a list empty, an object empty; nothing here throws
// on its own keys. Strictness comes back where a record of the competition or match
// model is read: the overview's "competition" and the elements of its "matchs",
// "terrains" and "followers" (json::JsonTypeError).
namespace kelza {

struct CompetitionStats
{
    qint64 equipesParticipantes = 0;
    qint64 nbMatchs = 0;
    qint64 enCours = 0;
    qint64 termines = 0;
    qint64 futurs = 0;
    qint64 buts = 0;
    qint64 passes = 0;
    // Yellow and red cards.
    qint64 CJ = 0;
    qint64 CR = 0;

    static CompetitionStats fromJson(const boost::json::object &json);

    bool operator==(const CompetitionStats &) const = default;
};

// A person linked to the competition, such as an official.
struct CompetitionParticipant
{
    qint64 id = 0;
    QString nom;
    QString prenoms;
    std::optional<QString> avatar;
    std::optional<QString> poste;
    std::optional<qint64> age;

    static CompetitionParticipant fromJson(const boost::json::object &json);

    bool operator==(const CompetitionParticipant &) const = default;
};

// One player's line of the competition leaderboard.
struct PlayerRank : RankedPlayer
{
    static PlayerRank fromJson(const boost::json::object &json);

    bool operator==(const PlayerRank &) const = default;
};

// One competition of the standings of every competition.
struct CompetitionStandings
{
    qint64 idCompetition = 0;
    QString nom;
    std::optional<QString> saison;
    std::optional<QString> photo;
    QList<StandingRow> classement;

    static CompetitionStandings fromJson(const boost::json::object &json);

    bool operator==(const CompetitionStandings &) const = default;
};

struct TeamSelectionPlayer
{
    // The player's user id.
    qint64 id = 0;
    // nom then prenoms, trimmed.
    QString name;
    std::optional<QString> avatar;
    std::optional<QString> poste;
    std::optional<qint64> age;
    // 1 when the player is in the selection.
    qint64 statut = 0;

    static TeamSelectionPlayer fromJson(const boost::json::object &json);

    bool operator==(const TeamSelectionPlayer &) const = default;
};

// The players' selection of one team in one competition.
struct TeamSelectionInfo
{
    QString teamName;
    std::optional<QString> teamLogo;
    std::optional<QString> teamLieu;
    // nom then prenoms, trimmed.
    QString responsableName;
    std::optional<QString> responsableTelephone;
    std::optional<QString> responsableEmail;
    QString competitionName;
    // The competition's "selection" is not 0.
    bool selectionOpen = false;
    // Only the JSON value true.
    bool isOwner = false;
    QList<TeamSelectionPlayer> joueurs;

    static TeamSelectionInfo fromJson(const boost::json::object &json);

    bool operator==(const TeamSelectionInfo &) const = default;
};

// A team, field or user that can be linked to a competition.
struct CompetitionResource
{
    qint64 id = 0;
    QString title;
    std::optional<QString> subtitle;
    // Avatar, logo or photo path.
    std::optional<QString> image;
    bool linked = false;

    bool operator==(const CompetitionResource &) const = default;
};

// The fixture-generation request.
struct ScheduleParams
{
    // French day names, capitalised: "Lundi" to "Dimanche".
    QStringList joursOuvrables;
    // The preferred kick-off times, "HH:MM".
    QString matin;
    QString midi;
    QString soir;
    qint64 matchsSemaine = 0;
    qint64 foisJour = 0;
    // "YYYY-MM-DD".
    QString dateDebut;

    // "jours_ouvrables", "heures_preferables" {"matin", "midi", "soir"}, "matchs_semaine",
    // "fois_jour", "date_debut".
    boost::json::object toJson() const;

    bool operator==(const ScheduleParams &) const = default;
};

struct CompetitionOverview
{
    Competition competition;
    CompetitionStats statistiques;
    // The competition's progress in percent.
    double progression = 0;
    QList<StandingRow> classement;
    QList<MatchGame> matchs;
    QList<MatchFieldRef> terrains;
    QList<CompetitionParticipant> participants;
    QList<PlayerRank> joueurs;
    QList<GamePlayerRef> followers;

    // Throws json::JsonTypeError when "competition" is not an object the competition
    // reader accepts (an empty answer included), or when an object element of
    // "matchs", "terrains" or "followers" is refused by its reader.
    static CompetitionOverview fromJson(const boost::json::object &json);

    bool operator==(const CompetitionOverview &) const = default;
};

} // namespace kelza
