#include "features/competitions/application/competition_saving.h"

#include "features/competitions/application/competitions_providers.h"
#include "platform/providers/provider_container.h"

namespace kelza {

QCoro::Task<SavedCompetition> saveCompetition(ProviderContainer *container, std::optional<qint64> id,
                                              CompetitionDraft draft, std::optional<QString> coverFile)
{
    const std::shared_ptr<CompetitionExtrasRepository> repository =
        container->read(competitionExtrasRepositoryProvider);
    SavedCompetition saved;
    auto saving = repository->save(id, std::move(draft));
    saved.competition = co_await saving;
    if (coverFile) {
        try {
            co_await repository->uploadCover(saved.competition.id, *coverFile);
        } catch (...) {
            saved.coverFailure = std::current_exception();
        }
    }
    // The container outlives every screen: the pages of the competition are read again even
    // when the form is gone.
    container->invalidate(competitionDetailProvider(saved.competition.id));
    container->invalidate(competitionOverviewProvider(saved.competition.id));
    co_return saved;
}

} // namespace kelza
