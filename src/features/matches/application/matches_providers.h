#pragma once

#include "core/sync/sync_providers.h"
#include "features/matches/data/models/match_overview.h"
#include "platform/providers/providers.h"

#include <QList>
#include <QString>

#include <memory>

namespace kelza {

class MatchesRepository;
class MatchExtrasRepository;
struct OfficialCandidate;

// The matches repository of the run (the cached matches and the writes of a match being
// played).
extern const Provider<std::shared_ptr<MatchesRepository>> matchesRepositoryProvider;

// The "match" rows are pulled from "/matches".
extern const SyncResourceDeclaration matchesSyncResource;

// The match requests that are not cached.
extern const Provider<std::shared_ptr<MatchExtrasRepository>> matchExtrasRepositoryProvider;

// Everything the match screens show of one match.
extern const FutureProviderFamily<MatchOverview, qint64> matchOverviewProvider;

// How many times a match changed through this client (an event recorded, the match started,
// paused, edited or scheduled). The lists of matches that the server answers watch it, so
// that they load again after each change.
extern const StateProvider<int> matchChangesProvider;
// A match changed through this client: its page and the lists of matches load again (each
// when it shows, an entry nobody shows being dropped).
void matchChanged(ProviderContainer &container, qint64 matchId);

// The users holding a post ("Arbitre", "Commentateur", "Chronométreur", "Annonceur
// Public"), offered as officials by the match form.
extern const FutureProviderFamily<QList<OfficialCandidate>, QString> officialsProvider;

} // namespace kelza
