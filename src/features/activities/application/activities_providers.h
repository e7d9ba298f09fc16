#pragma once

#include "core/sync/sync_providers.h"
#include "features/activities/data/activity_filter.h"
#include "features/activities/data/models/activity.h"
#include "features/activities/data/models/activity_report.h"
#include "features/activities/data/models/activity_task.h"
#include "platform/providers/providers.h"

#include <QList>

#include <memory>

namespace kelza {

class ActivitiesRepository;

// The activities repository of the run.
extern const Provider<std::shared_ptr<ActivitiesRepository>> activitiesRepositoryProvider;

// The "activity" rows are pulled from "/activities".
extern const SyncResourceDeclaration activitiesSyncResource;

// The filter of the activity list, without team and status at first.
extern const StateProvider<ActivityFilter> activityFilterProvider;

// The activities of the filter, from the server.
extern const FutureProvider<QList<Activity>> filteredActivitiesProvider;

// The activities the user organises or joined, from the server.
extern const FutureProvider<QList<Activity>> myActivitiesProvider;

// One activity, its tasks and its reports, from the server.
extern const FutureProviderFamily<Activity, qint64> activityDetailProvider;
extern const FutureProviderFamily<QList<ActivityTask>, qint64> activityTasksProvider;
extern const FutureProviderFamily<QList<ActivityReport>, qint64> activityReportsProvider;

} // namespace kelza
