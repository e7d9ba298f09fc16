#include "features/admin/application/admin_providers.h"

#include "core/network/api_client_provider.h"
#include "features/admin/data/admin_repository.h"
#include "features/admin/data/plans_repository.h"

#include <QCoro/QCoroTask>

namespace kelza {

namespace {

QString orderOf(bool ascending)
{
    return ascending ? QStringLiteral("asc") : QStringLiteral("desc");
}

} // namespace

const Provider<std::shared_ptr<AdminRepository>> adminRepositoryProvider{
    [](Ref &ref) { return std::make_shared<AdminRepository>(*ref.watch(apiClientProvider)); }};

const Provider<std::shared_ptr<PlansRepository>> plansRepositoryProvider{
    [](Ref &ref) { return std::make_shared<PlansRepository>(*ref.watch(apiClientProvider)); }};

const StateProvider<AdminUsersFilter> adminUsersFilterProvider{autoDispose, [](Ref &) { return AdminUsersFilter(); }};
const StateProvider<AdminListFilter> adminTeamsFilterProvider{autoDispose, [](Ref &) { return AdminListFilter(); }};
const StateProvider<AdminListFilter> adminFieldsFilterProvider{autoDispose, [](Ref &) { return AdminListFilter(); }};
const StateProvider<AdminCompetitionsFilter> adminCompetitionsFilterProvider{
    autoDispose, [](Ref &) { return AdminCompetitionsFilter(); }};

const FutureProvider<PagedResult<AdminUserRow>> adminUsersProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<PagedResult<AdminUserRow>> {
        const AdminUsersFilter filter = ref.watch(adminUsersFilterProvider);
        const std::shared_ptr<AdminRepository> repository = ref.watch(adminRepositoryProvider);
        co_return co_await repository->fetchUsers({.search = filter.search,
                                                   .genre = filter.genre,
                                                   .poste = filter.poste,
                                                   .categorie = filter.categorie,
                                                   .sort = filter.sort,
                                                   .order = orderOf(filter.ascending),
                                                   .page = filter.page});
    }};

const FutureProvider<PagedResult<AdminTeamRow>> adminTeamsProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<PagedResult<AdminTeamRow>> {
        const AdminListFilter filter = ref.watch(adminTeamsFilterProvider);
        const std::shared_ptr<AdminRepository> repository = ref.watch(adminRepositoryProvider);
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
        co_return co_await repository->fetchCompetitions({.search = filter.search,
                                                          .statut = filter.statut,
                                                          .categorie = filter.categorie,
                                                          .genre = filter.genre,
                                                          .page = filter.page});
    }};

const FutureProvider<AdminDashboard> adminDashboardProvider{autoDispose, [](Ref &ref) -> QCoro::Task<AdminDashboard> {
                                                                const std::shared_ptr<AdminRepository> repository =
                                                                    ref.watch(adminRepositoryProvider);
                                                                co_return co_await repository->fetchDashboard();
                                                            }};

const FutureProviderFamily<AdminManageTarget, AdminTargetKey> adminTargetProvider{
    autoDispose, [](Ref &ref, AdminTargetKey key) -> QCoro::Task<AdminManageTarget> {
        const std::shared_ptr<AdminRepository> repository = ref.watch(adminRepositoryProvider);
        co_return co_await repository->fetchTarget(key.entity, key.id);
    }};

const FutureProvider<QList<Plan>> plansListProvider{autoDispose, [](Ref &ref) -> QCoro::Task<QList<Plan>> {
                                                        const std::shared_ptr<PlansRepository> repository =
                                                            ref.watch(plansRepositoryProvider);
                                                        co_return co_await repository->fetchAll();
                                                    }};

} // namespace kelza
