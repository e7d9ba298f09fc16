#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The "Description" tab of the competition page: the description card, the nine
// statistics (five, three or two per row by the width available), and the venues in a
// row that scrolls sideways, or a card saying there is none. `addVenue`, given to the
// organiser only, shows "Ajouter un stade".
class CompetitionDescriptionTab : public QWidget
{
    Q_OBJECT

public:
    CompetitionDescriptionTab(media::NetworkImageLoader *loader, const CompetitionOverview &overview,
                              std::function<void()> addVenue, QWidget *parent = nullptr);
};

} // namespace kelza
