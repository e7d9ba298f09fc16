#include "features/teams/application/teams_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/sync/syncable_resource.h"
#include "features/teams/data/teams_repository.h"

#include <QTimer>

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kelza {

namespace {

// Suspends the build of a provider until that build ends (replaced or disposed), then
// throws: what the build would give is dropped anyway.
class BuildEnd
{
public:
    explicit BuildEnd(Ref &ref)
        : m_state(std::make_shared<State>())
    {
        ref.onDispose([state = m_state] {
            state->ended = true;
            QTimer::singleShot(0, [state] {
                if (const std::coroutine_handle<> waiting = std::exchange(state->waiting, {}))
                    waiting.resume();
            });
        });
    }

    bool await_ready() const noexcept { return m_state->ended; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_state->waiting = waiting; }
    void await_resume() const { throw std::logic_error("the build was replaced"); }

private:
    struct State
    {
        bool ended = false;
        std::coroutine_handle<> waiting;
    };
    std::shared_ptr<State> m_state;
};

// The statistics of the team detail, watched: an error of the detail is thrown; while
// the detail loads, the build waits for its end (the detail's next state builds the
// provider again).
QCoro::Task<TeamStatistics> watchedDetailStatistics(Ref &ref, qint64 teamId)
{
    if (!ref.mounted())
        throw std::logic_error("the build was replaced");
    const AsyncValue<Team> detail = ref.watch(teamDetailProvider(teamId));
    if (detail.isLoading()) {
        co_await BuildEnd(ref);
    }
    if (detail.hasError())
        std::rethrow_exception(detail.error());
    co_return detail.value().statistics.value_or(TeamStatistics::empty);
}

} // namespace

QCoro::Task<TeamDashboard> teamDashboard(Ref &ref, qint64 teamId)
{
    const std::shared_ptr<TeamsRepository> repository = ref.watch(teamsRepositoryProvider);
    // A detail already there is kept alive from the start, without making it a dependency:
    // when an earlier build fell back to it, it is not dropped and fetched again while this
    // build asks the server, and a reload of the team does not ask for the dashboard again.
    if (ref.container().contains(teamDetailProvider(teamId)))
        ref.listen(teamDetailProvider(teamId), [](const AsyncValue<Team> &) {});
    try {
        co_return co_await repository->dashboard(teamId);
    } catch (...) {
        // Any error: the statistics call comes next.
    }

    std::optional<TeamStatistics> statistics;
    try {
        statistics = co_await repository->statistics(teamId);
    } catch (...) {
        // Any error: the watched detail comes next.
    }
    if (!statistics) {
        auto watching = watchedDetailStatistics(ref, teamId);
        statistics = co_await watching;
    }
    co_return TeamDashboard::fromStatistics(*statistics);
}

const Provider<std::shared_ptr<TeamsRepository>> teamsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<TeamsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

const SyncResourceDeclaration teamsSyncResource = [](Ref &) { return TeamsRepository::syncResource(); };

const StreamProvider<QList<Team>> teamsListProvider{
    autoDispose, [](Ref &ref) { return ref.watch(teamsRepositoryProvider)->watchAll(); }};

const FutureProviderFamily<Team, qint64> teamDetailProvider{
    autoDispose, [](Ref &ref, qint64 teamId) -> QCoro::Task<Team> {
        const std::shared_ptr<TeamsRepository> repository = ref.watch(teamsRepositoryProvider);
        co_return co_await repository->detail(teamId);
    }};

const FutureProviderFamily<std::optional<Team>, qint64> cachedTeamProvider{
    autoDispose, [](Ref &ref, qint64 teamId) -> QCoro::Task<std::optional<Team>> {
        const std::shared_ptr<TeamsRepository> repository = ref.watch(teamsRepositoryProvider);
        co_return co_await repository->cached(teamId);
    }};

const FutureProviderFamily<QList<TeamMember>, qint64> teamMembersProvider{
    autoDispose, [](Ref &ref, qint64 teamId) -> QCoro::Task<QList<TeamMember>> {
        const std::shared_ptr<TeamsRepository> repository = ref.watch(teamsRepositoryProvider);
        co_return co_await repository->members(teamId);
    }};

const FutureProviderFamily<MemberStatsBundle, qint64> teamMemberStatsProvider{
    autoDispose, [](Ref &ref, qint64 teamId) -> QCoro::Task<MemberStatsBundle> {
        const std::shared_ptr<TeamsRepository> repository = ref.watch(teamsRepositoryProvider);
        co_return co_await repository->memberStats(teamId);
    }};

const FutureProviderFamily<TeamDashboard, qint64> teamDashboardProvider{autoDispose, &teamDashboard};

} // namespace kelza
