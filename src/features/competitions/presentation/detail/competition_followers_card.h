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
    // Who looks at the card.
    struct Viewing
    {
        bool signedIn = false;
        bool owner = false;

        bool operator==(const Viewing &) const = default;
    };

    // What the card shows.
    struct Shown
    {
        qint64 competitionId = 0;
        // The competition's selection: 0 while closed.
        qint64 selection = 0;
        QList<GamePlayerRef> followers;
        Viewing viewing;

        bool operator==(const Shown &) const = default;
    };

    static Shown shownOf(const CompetitionOverview &overview, const Viewing &viewing);

    // `toggleSelection` runs the organiser's button.
    CompetitionFollowersCard(ProviderContainer &container, media::NetworkImageLoader *loader, const Shown &shown,
                             std::function<void()> toggleSelection);

private:
    static QWidget *content(ProviderContainer &container, media::NetworkImageLoader *loader, const Shown &shown,
                            std::function<void()> toggleSelection);
};

} // namespace kelza
