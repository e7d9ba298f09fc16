#include "features/matches/presentation/match_detail/match_ranking_tab.h"

namespace kelza {

MatchRankingTab::MatchRankingTab(const MatchOverview &overview, QWidget *parent)
    : QWidget(parent)
{
    setOverview(overview);
}

void MatchRankingTab::setOverview(const MatchOverview &)
{ }

} // namespace kelza
