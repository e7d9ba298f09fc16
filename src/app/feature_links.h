#pragma once

namespace kelza {

class ProviderContainer;

// Gives a feature what it needs of a feature above it, so that no two feature folders
// include each other: the team screens get the people of the players feature. Before the
// first read of the container.
void provideFeatureLinks(ProviderContainer &container);

} // namespace kelza
