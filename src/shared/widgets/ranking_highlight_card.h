#pragma once

#include "platform/ui/color_role.h"
#include "shared/models/ranked_player.h"
#include "shared/widgets/surface_card.h"

#include <QList>
#include <QString>

#include <concepts>
#include <optional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// What one highlight card of a leaderboard shows.
struct RankingHighlight
{
    QString title;
    QString icon;
    ui::ColorRole color;
    // The count the card ranks players by.
    qint64 RankedPlayer::*value;
    // What follows the count on the value line (" buts"), plural even for 1.
    QString unit;
};

// The four highlights in their order: the best scorer (titled `scorerTitle`), the best passer,
// the most yellow cards and the most red cards.
QList<RankingHighlight> rankingHighlights(const QString &scorerTitle);

// The player with the highest `value`, the first listed among equals; none when that value is
// below 1 (or there is no player).
template<std::derived_from<RankedPlayer> Rank>
std::optional<RankedPlayer> bestRanked(const QList<Rank> &rankings, qint64 RankedPlayer::*value)
{
    const Rank *best = nullptr;
    for (const Rank &row : rankings) {
        if (!best || row.*value > (*best).*value)
            best = &row;
    }
    if (!best || (*best).*value < 1)
        return std::nullopt;
    return *best;
}

// One highlight of a leaderboard on a card: the icon on a pale tile of the highlight's colour,
// the title, the best player's name in extra bold ("—" without one) and, with a player, the
// value line and the player's round avatar at the right end, its picture from `loader` (none:
// the initials only). Named after the title.
class RankingHighlightCard : public SurfaceCard
{
    Q_OBJECT

public:
    RankingHighlightCard(media::NetworkImageLoader *loader, const RankingHighlight &highlight,
                         const std::optional<RankedPlayer> &best, QWidget *parent = nullptr);
};

// The cards of the four highlights of `rankings`, in their order, their pictures from `loader`.
template<std::derived_from<RankedPlayer> Rank>
QList<QWidget *> rankingHighlightCards(media::NetworkImageLoader *loader, const QList<Rank> &rankings,
                                       const QString &scorerTitle)
{
    QList<QWidget *> cards;
    for (const RankingHighlight &highlight : rankingHighlights(scorerTitle))
        cards.append(new RankingHighlightCard(loader, highlight, bestRanked(rankings, highlight.value)));
    return cards;
}

} // namespace kelza
