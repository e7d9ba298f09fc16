#pragma once

#include "features/matches/data/models/match_game.h"
#include "shared/models/media_item.h"
#include "shared/models/ranked_player.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

// The match overview: the one answer the match screens are drawn from. Read leniently: a
// block of the wrong JSON type is empty, a number may come as text (a text that is no
// whole number gives 0), a missing number is 0. What stays strict (json::JsonTypeError):
// the match, and the elements of the events, scorers and photos lists; the officials'
// texts, the avatar and post of a selected player, and the avatar, team name and team
// logo of a ranking row must be text or none.
namespace kelza {

// The display names of the match officials.
struct MatchOfficials
{
    std::optional<QString> arbitrePrincipal;
    std::optional<QString> arbitreTouche1;
    std::optional<QString> arbitreTouche2;
    std::optional<QString> commentateur1;
    std::optional<QString> commentateur2;
    std::optional<QString> chronometreur;
    std::optional<QString> annonciateurPublic;

    static MatchOfficials fromJson(const boost::json::object &json);

    bool operator==(const MatchOfficials &) const = default;
};

// One player of a team's selection for the match.
struct SelectedPlayer
{
    // The player's user id.
    qint64 id = 0;
    // nom then prenoms, trimmed.
    QString name;
    std::optional<QString> avatar;
    std::optional<QString> poste;
    // None when "age" is missing or null.
    std::optional<qint64> age;
    // 1 convoked for the match; any other value not convoked.
    qint64 statut = 0;
    // prenoms then nom, an empty part left out: as the players of the events are named.
    QString fullName;

    static SelectedPlayer fromJson(const boost::json::object &json);

    bool operator==(const SelectedPlayer &) const = default;
};

// One player's line of the match rankings.
struct MatchPlayerRank : RankedPlayer
{
    static MatchPlayerRank fromJson(const boost::json::object &json);

    bool operator==(const MatchPlayerRank &) const = default;
};

struct MatchOverview
{
    MatchGame match;
    // Every recorded event, valid and cancelled, oldest first.
    QList<GameEvent> events;
    MatchOfficials officials;
    // Counts by event type text ("Buts Marqués"…); a type the server leaves out has no
    // entry.
    QMap<QString, qint64> homeStats;
    QMap<QString, qint64> awayStats;
    // Percentages.
    double homePossession = 0;
    double awayPossession = 0;
    QList<GamePlayerRef> homeScorers;
    QList<GamePlayerRef> awayScorers;
    QList<MatchPlayerRank> rankings;
    QList<MediaItem> media;
    QList<SelectedPlayer> homeSelection;
    QList<SelectedPlayer> awaySelection;

    // The whole overview from the answer object (an empty one for an empty answer, which
    // throws: the match needs its id).
    static MatchOverview fromJson(const boost::json::object &json);

    bool operator==(const MatchOverview &) const = default;
};

} // namespace kelza
