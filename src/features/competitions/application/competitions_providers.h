#pragma once

#include "core/sync/sync_providers.h"
#include "features/competitions/data/models/competition.h"
#include "features/competitions/data/models/competition_overview.h"
#include "features/competitions/data/models/team_selection_key.h"
#include "platform/providers/providers.h"

#include <QList>

#include <memory>

namespace kelza {

class CompetitionsRepository;
class CompetitionExtrasRepository;

// The competitions repository of the run (the cached competitions and their deletion).
extern const Provider<std::shared_ptr<CompetitionsRepository>> competitionsRepositoryProvider;

// The "competition" rows are pulled from "/competitions".
extern const SyncResourceDeclaration competitionsSyncResource;

// The competition requests that are neither cached nor queued.
extern const Provider<std::shared_ptr<CompetitionExtrasRepository>> competitionExtrasRepositoryProvider;

// The cached competitions, most recently updated first, again after every change of the
// cache.
extern const StreamProvider<QList<Competition>> competitionsListProvider;

// One competition from the server, cached.
extern const FutureProviderFamily<Competition, qint64> competitionDetailProvider;

// Everything the competition page shows of one competition.
extern const FutureProviderFamily<CompetitionOverview, qint64> competitionOverviewProvider;

// The players' selection of one registered team.
extern const FutureProviderFamily<TeamSelectionInfo, TeamSelectionKey> teamSelectionProvider;

// The standings of every competition.
extern const FutureProvider<QList<CompetitionStandings>> globalStandingsProvider;

// The server's first page of competitions, without filter (the match form's choice).
extern const FutureProvider<QList<Competition>> allCompetitionsProvider;

} // namespace kelza
