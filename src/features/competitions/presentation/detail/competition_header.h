#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "features/competitions/presentation/detail/competition_followers_card.h"
#include "shared/widgets/kept_part.h"

#include <QWidget>

#include <functional>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

// The top of the competition page: the cover with the name, the season and the status,
// then the facts card and the followers card side by side from 900 of width, stacked
// below. Each of the three is made again only when what it shows changes. `toggleSelection`
// runs the organiser's selection switch.
class CompetitionHeader : public QWidget
{
    Q_OBJECT

public:
    CompetitionHeader(ProviderContainer &container, media::NetworkImageLoader *loader,
                      std::function<void()> toggleSelection, QWidget *parent = nullptr);

    void setOverview(const CompetitionOverview &overview, const CompetitionFollowersCard::Viewing &viewing);

private:
    KeptPart<Competition> m_cover;
    KeptPart<CompetitionOverview> m_facts;
    KeptPart<CompetitionFollowersCard::Shown> m_followers;
};

} // namespace kelza
