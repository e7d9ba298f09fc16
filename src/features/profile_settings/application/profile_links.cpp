/*
 * Defines the default of the links provider, which has no value to give and throws instead.
 */
#include "features/profile_settings/application/profile_links.h"

#include <stdexcept>

namespace kelza {

const Provider<ProfileLinks> profileLinksProvider{[](Ref &) -> ProfileLinks {
    throw std::logic_error("the pages of the own profile are not given: see provideFeatureLinks");
}};

} // namespace kelza
