#pragma once

#include "features/matches/data/models/match_game.h"
#include "shared/widgets/surface_card.h"

#include <QStringList>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The card of a match in the match list: the competition (or "Match amical") and category
// badges with the status badge; both clubs either side of the score ("VS" while the match is
// to come) with the date and time under it; the scorers of each side; the field. Tapping the
// card runs `onTap`.
class MatchScoreboardCard : public SurfaceCard
{
    Q_OBJECT

public:
    MatchScoreboardCard(media::NetworkImageLoader *loader, const MatchGame &match, std::function<void()> onTap = {},
                        QWidget *parent = nullptr);

    // "VS" while the match is to come, else the goals as "2  -  1".
    static QString scoreText(const MatchGame &match);
    // The names of the team's scorers in the order of the events: its valid "Buts Marqués"
    // events, one line per goal, unnamed players left out.
    static QStringList scorers(const MatchGame &match, qint64 teamId);
};

} // namespace kelza
