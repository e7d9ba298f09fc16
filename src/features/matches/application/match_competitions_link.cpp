#include "features/matches/application/match_competitions_link.h"

#include <stdexcept>

namespace kelza {

namespace {

[[noreturn]] void notGiven()
{
    throw std::logic_error("the competitions of the match screens are not given: see provideFeatureLinks");
}

} // namespace

const Provider<QList<NamedChoice>> cachedCompetitionChoicesProvider{autoDispose,
                                                                    [](Ref &) -> QList<NamedChoice> { notGiven(); }};

const Provider<QList<NamedChoice>> allCompetitionChoicesProvider{autoDispose,
                                                                 [](Ref &) -> QList<NamedChoice> { notGiven(); }};

const ProviderFamily<std::optional<CompetitionMatchChoices>, qint64> competitionMatchChoicesProvider{
    autoDispose, [](Ref &, qint64) -> std::optional<CompetitionMatchChoices> { notGiven(); }};

const Provider<CompetitionOverviewRefresh> competitionOverviewRefreshProvider{
    [](Ref &) -> CompetitionOverviewRefresh { notGiven(); }};

} // namespace kelza
