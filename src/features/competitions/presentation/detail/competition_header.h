#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "features/competitions/presentation/detail/competition_followers_card.h"

#include <QWidget>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

// The top of the competition page: the cover with the name, the season and the status,
// then the facts card and the followers card side by side from 900 of width, stacked
// below.
class CompetitionHeader : public QWidget
{
    Q_OBJECT

public:
    CompetitionHeader(ProviderContainer &container, media::NetworkImageLoader *loader,
                      const CompetitionOverview &overview, const CompetitionFollowersCard::Options &options,
                      QWidget *parent = nullptr);
};

} // namespace kelza
