#pragma once

#include "shared/models/ranked_player.h"
#include "shared/widgets/surface_card.h"

#include <QList>
#include <QString>

#include <concepts>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The column titles of a leaderboard table and the width its counts take.
struct RankingHeadings
{
    QString place;
    QString player;
    QString team;
    QString goals;
    QString assists;
    QString yellowCards;
    QString redCards;
    // The width of the place column and of each of the four count columns.
    int placeWidth = 0;
    int countWidth = 0;
    // Below this width the table scrolls sideways in its card.
    int minWidth = 0;
};

// Every player's goals, assists and cards in the server's order, on a card without inner
// margin: the place, the player (round avatar), the team (rounded logo) and the four counts,
// aligned right, the pictures from `loader` (none: the initials only). Nothing is sorted nor
// tapped; the table scrolls sideways in a narrow card.
class RankingTable : public SurfaceCard
{
    Q_OBJECT

public:
    RankingTable(media::NetworkImageLoader *loader, const QList<RankedPlayer> &rankings,
                 const RankingHeadings &headings, QWidget *parent = nullptr);

    template<std::derived_from<RankedPlayer> Rank>
    RankingTable(media::NetworkImageLoader *loader, const QList<Rank> &rankings, const RankingHeadings &headings,
                 QWidget *parent = nullptr)
        : RankingTable(loader, QList<RankedPlayer>(rankings.cbegin(), rankings.cend()), headings, parent)
    { }
};

} // namespace kelza
