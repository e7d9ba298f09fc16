#include "features/teams/application/team_saving.h"

#include "core/network/failure_conversion.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/data/teams_repository.h"
#include "platform/providers/provider_container.h"

namespace kelza {

QCoro::Task<SavedTeam> saveTeam(ProviderContainer *container, std::optional<qint64> teamId, QString nom, QString lieu,
                                std::optional<QString> logoFile)
{
    const std::shared_ptr<TeamsRepository> repository = container->read(teamsRepositoryProvider);
    SavedTeam saved;
    // A refusal from the server throws its own message (an unreachable server never does:
    // the write is then queued).
    if (teamId)
        saved.team = co_await transportErrorsAsFailures(repository->update(*teamId, nom, lieu));
    else
        saved.team = co_await transportErrorsAsFailures(repository->create(nom, lieu));
    if (logoFile && saved.team.id > 0) {
        try {
            co_await repository->uploadLogo(saved.team.id, *logoFile);
        } catch (...) {
            saved.logoFailure = std::current_exception();
        }
    }
    // The container outlives every screen: the lists are refreshed even when the form is gone.
    container->invalidate(teamsListProvider);
    if (saved.team.id > 0)
        container->invalidate(teamDetailProvider(saved.team.id));
    co_return saved;
}

} // namespace kelza
