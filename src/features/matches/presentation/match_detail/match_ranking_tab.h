#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QWidget>

namespace kelza {

// The match's best scorer, best passer and most booked players, over the table of every
// player's goals, assists and cards.
class MatchRankingTab : public QWidget
{
public:
    explicit MatchRankingTab(const MatchOverview &overview, QWidget *parent = nullptr);

    void setOverview(const MatchOverview &overview);
};

} // namespace kelza
