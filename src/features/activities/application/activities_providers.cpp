/*
 * Wires the activities data into the provider graph. One provider builds the repository from the
 * database and the API client; each future provider watches it and awaits a single call on it. The
 * list provider also watches the filter, which ties the search to the filter's current value. All
 * of them but the repository provider and the sync declaration are marked autoDispose.
 */
#include "features/activities/application/activities_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/activities/data/activities_repository.h"

#include <QCoro/QCoroTask>

namespace kelza {

const Provider<std::shared_ptr<ActivitiesRepository>> activitiesRepositoryProvider{[](Ref &ref) {
    // The repository receives references, not shared ownership, so the database and the API client
    // must outlive it.
    return std::make_shared<ActivitiesRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

const SyncResourceDeclaration activitiesSyncResource = [](Ref &) { return ActivitiesRepository::syncResource(); };

const StateProvider<ActivityFilter> activityFilterProvider{autoDispose, [](Ref &) { return ActivityFilter(); }};

const FutureProvider<QList<Activity>> filteredActivitiesProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<QList<Activity>> {
        // `ref` is a reference parameter and is used only before the first suspension, so nothing
        // here needs it while the search is under way.
        const ActivityFilter filter = ref.watch(activityFilterProvider);
        // This copy of the shared pointer lives in the coroutine frame and keeps the repository
        // alive until the search has ended.
        const std::shared_ptr<ActivitiesRepository> repository = ref.watch(activitiesRepositoryProvider);
        co_return co_await repository->search(filter.statut, filter.teamId);
    }};

const FutureProvider<QList<Activity>> myActivitiesProvider{autoDispose, [](Ref &ref) -> QCoro::Task<QList<Activity>> {
                                                               const std::shared_ptr<ActivitiesRepository> repository =
                                                                   ref.watch(activitiesRepositoryProvider);
                                                               co_return co_await repository->myActivities();
                                                           }};

const FutureProviderFamily<Activity, qint64> activityDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<Activity> {
        // `id` is taken by value and so stays valid in the frame across the await.
        const std::shared_ptr<ActivitiesRepository> repository = ref.watch(activitiesRepositoryProvider);
        co_return co_await repository->fetchDetail(id);
    }};

const FutureProviderFamily<QList<ActivityTask>, qint64> activityTasksProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<QList<ActivityTask>> {
        const std::shared_ptr<ActivitiesRepository> repository = ref.watch(activitiesRepositoryProvider);
        co_return co_await repository->tasks(id);
    }};

const FutureProviderFamily<QList<ActivityReport>, qint64> activityReportsProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<QList<ActivityReport>> {
        const std::shared_ptr<ActivitiesRepository> repository = ref.watch(activitiesRepositoryProvider);
        co_return co_await repository->reports(id);
    }};

} // namespace kelza
