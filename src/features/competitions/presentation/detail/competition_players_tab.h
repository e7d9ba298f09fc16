#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QWidget>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The "Classement des joueurs" tab of the competition page: the leaders of goals ("Meilleur
// butteur"), assists, yellow and red cards on four cards, over the table of every player's
// counts in the server's order, the pictures from `loader`; "Pas encore de classement" alone
// while nobody is ranked.
class CompetitionPlayersTab : public QWidget
{
    Q_OBJECT

public:
    CompetitionPlayersTab(media::NetworkImageLoader *loader, const CompetitionOverview &overview,
                          QWidget *parent = nullptr);

    // The highlight cards per row at `width`: 4 from 900, 2 from 560, 1 below.
    static int highlightColumns(int width);
};

} // namespace kelza
