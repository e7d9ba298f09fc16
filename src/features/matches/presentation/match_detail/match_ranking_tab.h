#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QWidget>

class QVBoxLayout;

namespace kelza {

// The match's best scorer, best passer and most booked players on four cards, over the
// table of every player's goals, assists and cards; "Pas encore de classement" while the
// match has no ranking.
class MatchRankingTab : public QWidget
{
public:
    explicit MatchRankingTab(const MatchOverview &overview, QWidget *parent = nullptr);

    void setOverview(const MatchOverview &overview);

private:
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
};

} // namespace kelza
