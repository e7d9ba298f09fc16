#pragma once

#include "features/admin/application/admin_filters.h"
#include "features/admin/data/models/admin_entity.h"
#include "features/admin/data/models/admin_manage_target.h"
#include "features/admin/data/models/admin_models.h"
#include "features/admin/data/models/plan.h"
#include "platform/providers/providers.h"

#include <QHashFunctions>
#include <QList>

#include <functional>
#include <memory>

namespace kelza {

class AdminRepository;
class PlansRepository;

// The repositories of the run.
extern const Provider<std::shared_ptr<AdminRepository>> adminRepositoryProvider;
extern const Provider<std::shared_ptr<PlansRepository>> plansRepositoryProvider;

// The filter of each table, kept while its page is open.
extern const StateProvider<AdminUsersFilter> adminUsersFilterProvider;
extern const StateProvider<AdminListFilter> adminTeamsFilterProvider;
extern const StateProvider<AdminListFilter> adminFieldsFilterProvider;
extern const StateProvider<AdminCompetitionsFilter> adminCompetitionsFilterProvider;

// The page each filter describes, fetched again for every new filter.
extern const FutureProvider<PagedResult<AdminUserRow>> adminUsersProvider;
extern const FutureProvider<PagedResult<AdminTeamRow>> adminTeamsProvider;
extern const FutureProvider<PagedResult<AdminFieldRow>> adminFieldsProvider;
extern const FutureProvider<PagedResult<AdminCompetitionRow>> adminCompetitionsProvider;

extern const FutureProvider<AdminDashboard> adminDashboardProvider;

// One record of the status editor.
struct AdminTargetKey
{
    AdminEntity entity;
    qint64 id = 0;

    friend bool operator==(const AdminTargetKey &, const AdminTargetKey &) = default;
};

inline size_t qHash(const AdminTargetKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(key.entity.value()), key.id);
}

extern const FutureProviderFamily<AdminManageTarget, AdminTargetKey> adminTargetProvider;

// Every plan, active or not.
extern const FutureProvider<QList<Plan>> plansListProvider;

} // namespace kelza

template<>
struct std::hash<kelza::AdminTargetKey>
{
    size_t operator()(const kelza::AdminTargetKey &key) const noexcept { return kelza::qHash(key); }
};
