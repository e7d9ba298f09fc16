#include "features/matches/presentation/match_detail/match_selections_tab.h"

namespace kelza {

MatchSelectionsTab::MatchSelectionsTab(ProviderContainer &, const MatchOverview &overview, std::function<void()>,
                                       QWidget *parent)
    : QWidget(parent)
{
    setOverview(overview);
}

void MatchSelectionsTab::setOverview(const MatchOverview &)
{ }

} // namespace kelza
