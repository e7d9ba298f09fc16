#include "app/feature_links.h"

#include "features/players/application/players_providers.h"
#include "features/teams/application/team_people.h"
#include "platform/providers/provider_container.h"

namespace kelza {

void provideFeatureLinks(ProviderContainer &container)
{
    container.overrideWith(teamPeopleProvider, [](Ref &) { return TeamPeople{&usersPageProvider, recordPerformance}; });
}

} // namespace kelza
