#include "features/matches/application/match_gallery_link.h"

#include <stdexcept>

namespace kelza {

const Provider<MatchGalleryLink> matchGalleryLinkProvider{[](Ref &) -> MatchGalleryLink {
    throw std::logic_error("the photo gallery of the match page is not given: see provideFeatureLinks");
}};

} // namespace kelza
