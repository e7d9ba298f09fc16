#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "platform/ui/pressable_row.h"

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// The row over a competition's standings: its picture (the initials of its name without
// one), its name, "Saison " and the season when there is one, and a chevron. Pressing it
// runs `onTap`.
class StandingsHeading : public ui::PressableRow
{
    Q_OBJECT

public:
    StandingsHeading(media::NetworkImageLoader *loader, const CompetitionStandings &standings,
                     std::function<void()> onTap, QWidget *parent = nullptr);
};

} // namespace kelza
