#pragma once

namespace kelza {

class ProviderContainer;

// Gives the match screens the competitions they offer (features/matches/application/
// match_competitions_link.h) from the competitions feature's providers.
void provideMatchCompetitionChoices(ProviderContainer &container);

} // namespace kelza
