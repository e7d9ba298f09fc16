#pragma once

#include "features/matches/data/models/match_game.h"
#include "shared/models/person_ref.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

// A competition as the server lists and details it, as the cache stores it ("competition"
// rows) and as the competition form edits it. Read strictly, like the match records:
// json::JsonTypeError for a required key missing or null or a value of another JSON type,
// a faulty element of a nested list included.
namespace kelza {

// The organiser.
using CompetitionOwnerRef = PersonRef;

// A registered team.
struct CompetitionTeamRef
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> logo;

    static CompetitionTeamRef fromJson(const boost::json::object &json);
    // "id", "nom", "logo".
    boost::json::object toJson() const;

    bool operator==(const CompetitionTeamRef &) const = default;
};

struct Competition
{
    qint64 id = 0;
    // The organiser's user id.
    qint64 idUtilisateur = 0;
    QString nom;
    std::optional<QString> description;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    std::optional<QString> dateDebut;
    std::optional<QString> heureDebut;
    // 0 to come, 1 in progress, 2 cancelled, 3 finished.
    qint64 statut = 0;
    // 1 while the players' selection is open.
    qint64 selection = 0;
    std::optional<QString> saison;
    std::optional<QString> photo;
    std::optional<CompetitionOwnerRef> owner;
    // The three lists are absent (not empty) when the key is missing or null.
    std::optional<QList<CompetitionTeamRef>> teams;
    std::optional<QList<MatchGame>> matches;
    // Sent by list answers that leave `matches` out.
    std::optional<qint64> matchesCount;
    std::optional<qint64> finishedMatchesCount;
    std::optional<QList<MatchFieldRef>> fields;
    std::optional<QString> updatedAt;

    static Competition fromJson(const boost::json::object &json);
    // The 19 keys in order, absent values as null.
    boost::json::object toJson() const;

    // The first venue's name (its nom_terrain); none without venues.
    std::optional<QString> lieu() const;
    // A present match list always wins over the counts, even when empty.
    qint64 matchesPlayed() const;
    qint64 matchesTotal() const;
    // matchesPlayed / matchesTotal, 0 without matches.
    double progress() const;

    bool operator==(const Competition &) const = default;
};

struct CompetitionStatus
{
    // "À venir", "En cours", "Annulée", "Terminée"; "Statut " and the number otherwise.
    static QString label(qint64 statut);
};

} // namespace kelza
