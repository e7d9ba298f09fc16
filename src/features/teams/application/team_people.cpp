/*
 * Defines the provider with a body that only throws, so its value must come from outside.
 */
#include "features/teams/application/team_people.h"

#include <stdexcept>

namespace kelza {

const Provider<TeamPeople> teamPeopleProvider{[](Ref &) -> TeamPeople {
    throw std::logic_error("the people of the team screens are not given: see provideFeatureLinks");
}};

} // namespace kelza
