#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QWidget>

class QVBoxLayout;

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The match's best scorer, best passer and most booked players on four cards, over the
// table of every player's goals, assists and cards, the pictures from `loader`; "Pas encore de
// classement" while the match has no ranking. Built again only when the rankings change.
class MatchRankingTab : public QWidget
{
public:
    MatchRankingTab(media::NetworkImageLoader *loader, const MatchOverview &overview, QWidget *parent = nullptr);

    void setOverview(const MatchOverview &overview);

private:
    media::NetworkImageLoader *m_loader;
    QVBoxLayout *m_layout;
    QList<MatchPlayerRank> m_rankings;
    QWidget *m_content = nullptr;
};

} // namespace kelza
