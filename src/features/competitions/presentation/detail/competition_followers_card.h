#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "shared/widgets/surface_card.h"

#include <functional>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

// "Suivie par": the first five followers' avatars overlapping one another, then "+K" for
// the others or "Aucun abonné"; under them the follow button for a signed-in viewer and,
// for the organiser, the button that opens or closes the players' selection.
class CompetitionFollowersCard : public SurfaceCard
{
    Q_OBJECT

public:
    struct Options
    {
        bool signedIn = false;
        bool owner = false;
        std::function<void()> toggleSelection;
    };

    CompetitionFollowersCard(ProviderContainer &container, media::NetworkImageLoader *loader,
                             const CompetitionOverview &overview, const Options &options);

private:
    static QWidget *content(ProviderContainer &container, media::NetworkImageLoader *loader,
                            const CompetitionOverview &overview, const Options &options);
};

} // namespace kelza
