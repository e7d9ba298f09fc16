#pragma once

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_providers.h"
#include "features/matches/data/match_extras_repository.h"
#include "features/matches/data/matches_repository.h"
#include "features/matches/data/models/match_overview.h"
#include "platform/providers/providers.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace kelza {

// The matches repository of the run (the cached matches and the writes of a match being
// played).
inline const Provider<std::shared_ptr<MatchesRepository>> matchesRepositoryProvider{[](Ref &ref) {
    return std::make_shared<MatchesRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

// The "match" rows are pulled from "/matches".
inline const SyncResourceDeclaration matchesSyncResource = [](Ref &) { return MatchesRepository::syncResource(); };

// The match requests that are not cached.
inline const Provider<std::shared_ptr<MatchExtrasRepository>> matchExtrasRepositoryProvider{
    [](Ref &ref) { return std::make_shared<MatchExtrasRepository>(*ref.watch(apiClientProvider)); }};

// Everything the match screens show of one match.
inline const FutureProviderFamily<MatchOverview, qint64> matchOverviewProvider{
    autoDispose, [](Ref &ref, qint64 matchId) -> QCoro::Task<MatchOverview> {
        const std::shared_ptr<MatchExtrasRepository> repository = ref.watch(matchExtrasRepositoryProvider);
        co_return co_await repository->overview(matchId);
    }};

// The users holding a post ("Arbitre", "Commentateur", "Chronométreur", "Annonceur
// Public"), offered as officials by the match form.
inline const FutureProviderFamily<QList<OfficialCandidate>, QString> officialsProvider{
    autoDispose, [](Ref &ref, QString poste) -> QCoro::Task<QList<OfficialCandidate>> {
        const std::shared_ptr<MatchExtrasRepository> repository = ref.watch(matchExtrasRepositoryProvider);
        co_return co_await repository->usersByPoste(poste);
    }};

} // namespace kelza
