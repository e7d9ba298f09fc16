#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QWidget>

namespace kelza {

// The statistics tab of the match page: the card "Statistiques du match" (possession, the
// compared statistics, the scorers of each side) and the card "Informations" (competition,
// field, officials, category, gender, season), side by side from 900 pixels.
class MatchStatsTab : public QWidget
{
    Q_OBJECT

public:
    explicit MatchStatsTab(const MatchOverview &overview, QWidget *parent = nullptr);
};

} // namespace kelza
