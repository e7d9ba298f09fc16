#pragma once

#include "features/matches/data/models/match_overview.h"
#include "shared/widgets/surface_card.h"

#include <QList>

namespace kelza {

// Every player's goals, assists and cards in the server's order, on a card without inner
// margin: "#", "Joueur", "Équipe", "Buts", "Passes", "CJ", "CR". Nothing is sorted nor tapped;
// the table scrolls sideways in a narrow card.
class MatchRankingTable : public SurfaceCard
{
    Q_OBJECT

public:
    static constexpr int kMinWidth = 640;

    explicit MatchRankingTable(const QList<MatchPlayerRank> &rankings, QWidget *parent = nullptr);
};

} // namespace kelza
