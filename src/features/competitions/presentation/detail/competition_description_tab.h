#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "shared/widgets/kept_part.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The "Description" tab of the competition page: the description card, the nine
// statistics (five, three or two per row by the width available), and the venues in a
// row that scrolls sideways, or a card saying there is none. The organiser gets "Ajouter un
// stade", which runs `addVenue`. Each of the three is made again only when what it shows
// changes.
class CompetitionDescriptionTab : public QWidget
{
    Q_OBJECT

public:
    CompetitionDescriptionTab(media::NetworkImageLoader *loader, std::function<void()> addVenue,
                              QWidget *parent = nullptr);

    void setOverview(const CompetitionOverview &overview, bool owner);

private:
    // The venues, and whether the viewer organises.
    using Venues = std::pair<QList<MatchFieldRef>, bool>;

    KeptPart<std::optional<QString>> m_description;
    KeptPart<CompetitionStats> m_statistics;
    KeptPart<Venues> m_venues;
};

} // namespace kelza
