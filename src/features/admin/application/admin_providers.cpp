/*
 * Connects the administration screens to the server: the API client feeds the repositories, and
 * the asynchronous providers fetch through them. Each table provider watches its own filter and
 * the repository, so a new filter starts a new fetch. The fetching coroutines make all their watch
 * calls before they first suspend, so the Ref, which they receive by reference, is not used after
 * a suspension. The fetching lambdas capture nothing, because captures would live in the lambda
 * object and not in the coroutine's own frame.
 */
#include "features/admin/application/admin_providers.h"

#include "core/network/api_client_provider.h"
#include "features/admin/data/admin_repository.h"
#include "features/admin/data/plans_repository.h"

#include <QCoro/QCoroTask>

namespace kelza {

namespace {

// The filters hold the direction as a flag while the repository takes it as text; true gives
// "asc".
QString orderOf(bool ascending)
{
    return ascending ? QStringLiteral("asc") : QStringLiteral("desc");
}

} // namespace

// Unlike the filters and fetches below, the repositories are not marked autoDispose. The client is
// watched, so a replaced client leads to a new repository.
const Provider<std::shared_ptr<AdminRepository>> adminRepositoryProvider{
    [](Ref &ref) { return std::make_shared<AdminRepository>(*ref.watch(apiClientProvider)); }};

const Provider<std::shared_ptr<PlansRepository>> plansRepositoryProvider{
    [](Ref &ref) { return std::make_shared<PlansRepository>(*ref.watch(apiClientProvider)); }};

// Once disposed, a filter starts again from its defaults; for users that means no search, sorted
// by "nom" ascending, page 1.
const StateProvider<AdminUsersFilter> adminUsersFilterProvider{autoDispose, [](Ref &) { return AdminUsersFilter(); }};
const StateProvider<AdminListFilter> adminTeamsFilterProvider{autoDispose, [](Ref &) { return AdminListFilter(); }};
const StateProvider<AdminListFilter> adminFieldsFilterProvider{autoDispose, [](Ref &) { return AdminListFilter(); }};
const StateProvider<AdminCompetitionsFilter> adminCompetitionsFilterProvider{
    autoDispose, [](Ref &) { return AdminCompetitionsFilter(); }};

const FutureProvider<PagedResult<AdminUserRow>> adminUsersProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<PagedResult<AdminUserRow>> {
        const AdminUsersFilter filter = ref.watch(adminUsersFilterProvider);
        // Holding the shared pointer in a local keeps the repository alive while the request is
        // suspended, even if its provider builds another one meanwhile.
        const std::shared_ptr<AdminRepository> repository = ref.watch(adminRepositoryProvider);
        AdminUsersQuery query;
        query.search = filter.search;
        query.genre = filter.genre;
        query.poste = filter.poste;
        query.categorie = filter.categorie;
        query.sort = filter.sort;
        query.order = orderOf(filter.ascending);
        query.page = filter.page;
        // The query must be complete before this line, as the move may empty it. The task is held
        // in a local, so it lives in the coroutine's frame until the await ends.
        auto fetching = repository->fetchUsers(std::move(query));
        co_return co_await fetching;
    }};

const FutureProvider<PagedResult<AdminTeamRow>> adminTeamsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<PagedResult<AdminTeamRow>> {
        const AdminListFilter filter = ref.watch(adminTeamsFilterProvider);
        const std::shared_ptr<AdminRepository> repository = ref.watch(adminRepositoryProvider);
        // The search goes out as a plain string, empty when nothing is typed, whereas the users
        // query can carry an absent search.
        co_return co_await repository->fetchTeams(filter.search, orderOf(filter.ascending), filter.page);
    }};

const FutureProvider<PagedResult<AdminFieldRow>> adminFieldsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<PagedResult<AdminFieldRow>> {
        const AdminListFilter filter = ref.watch(adminFieldsFilterProvider);
        const std::shared_ptr<AdminRepository> repository = ref.watch(adminRepositoryProvider);
        co_return co_await repository->fetchFields(filter.search, orderOf(filter.ascending), filter.page);
    }};

const FutureProvider<PagedResult<AdminCompetitionRow>> adminCompetitionsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<PagedResult<AdminCompetitionRow>> {
        const AdminCompetitionsFilter filter = ref.watch(adminCompetitionsFilterProvider);
        const std::shared_ptr<AdminRepository> repository = ref.watch(adminRepositoryProvider);
        // The competitions filter has no sort or direction, so none is set on this query.
        AdminCompetitionsQuery query;
        query.search = filter.search;
        query.statut = filter.statut;
        query.categorie = filter.categorie;
        query.genre = filter.genre;
        query.page = filter.page;
        auto fetching = repository->fetchCompetitions(std::move(query));
        co_return co_await fetching;
    }};

// No filter is watched here, so changing a table's filter does not fetch the dashboard again.
const FutureProvider<AdminDashboard> adminDashboardProvider{autoDispose, [](Ref &ref) -> QCoro::Task<AdminDashboard> {
                                                                const std::shared_ptr<AdminRepository> repository =
                                                                    ref.watch(adminRepositoryProvider);
                                                                co_return co_await repository->fetchDashboard();
                                                            }};

// The family has one provider per key, and two keys are the same when both entity and id match.
// The key is taken by value so that the coroutine owns its copy.
const FutureProviderFamily<AdminManageTarget, AdminTargetKey> adminTargetProvider{
    autoDispose, [](Ref &ref, AdminTargetKey key) -> QCoro::Task<AdminManageTarget> {
        const std::shared_ptr<AdminRepository> repository = ref.watch(adminRepositoryProvider);
        co_return co_await repository->fetchTarget(key.entity, key.id);
    }};

// The save, toggle and delete operations on plans invalidate this provider to have the list
// fetched again.
const FutureProvider<QList<Plan>> plansListProvider{autoDispose, [](Ref &ref) -> QCoro::Task<QList<Plan>> {
                                                        const std::shared_ptr<PlansRepository> repository =
                                                            ref.watch(plansRepositoryProvider);
                                                        co_return co_await repository->fetchAll();
                                                    }};

} // namespace kelza
