#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelza {

// One player's line of a leaderboard, a match's or a competition's: the player, the team
// the player counts for, and the goals, assists and cards as the server counts them.
struct RankedPlayer
{
    // nom then prenoms, trimmed.
    QString name;
    std::optional<QString> avatar;
    // "" when the line has no team.
    QString teamName;
    std::optional<QString> teamLogo;
    qint64 buts = 0;
    qint64 passes = 0;
    // Yellow and red cards.
    qint64 CJ = 0;
    qint64 CR = 0;

    bool operator==(const RankedPlayer &) const = default;
};

} // namespace kelza
