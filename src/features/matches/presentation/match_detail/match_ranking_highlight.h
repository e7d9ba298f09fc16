#pragma once

#include "features/matches/data/models/match_overview.h"
#include "platform/ui/color_role.h"
#include "shared/widgets/surface_card.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelza {

// What one highlight card of the match rankings shows.
struct RankingHighlight
{
    QString title;
    QString icon;
    QColor color;
    // The count the card ranks players by.
    qint64 MatchPlayerRank::*value;
    // What follows the count on the value line (" buts"), plural even for 1.
    QString unit;
};

// The player with the highest `value`, the first listed among equals; none when that value is
// below 1 (or there is no player).
std::optional<MatchPlayerRank> bestRanked(const QList<MatchPlayerRank> &rankings, qint64 MatchPlayerRank::*value);

// One highlight of the rankings on a card: the icon on a pale tile of the highlight's colour,
// the title, the best player's name in extra bold ("—" without one) and, with a player, the
// value line and the player's round avatar at the right end.
class RankingHighlightCard : public SurfaceCard
{
    Q_OBJECT

public:
    RankingHighlightCard(const RankingHighlight &highlight, const std::optional<MatchPlayerRank> &best,
                         QWidget *parent = nullptr);
};

} // namespace kelza
