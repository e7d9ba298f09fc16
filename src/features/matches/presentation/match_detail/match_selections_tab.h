#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QWidget>

#include <functional>

namespace kelza {

class ProviderContainer;

// The players each team chose for the match; the owner of a team convokes or withdraws
// its players. `onChanged` runs after every convocation the server accepted.
class MatchSelectionsTab : public QWidget
{
public:
    MatchSelectionsTab(ProviderContainer &container, const MatchOverview &overview, std::function<void()> onChanged,
                       QWidget *parent = nullptr);

    void setOverview(const MatchOverview &overview);
};

} // namespace kelza
