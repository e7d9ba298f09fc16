#pragma once

#include "features/plans/data/plan_info.h"
#include "platform/providers/providers.h"

#include <QList>

#include <memory>

namespace kelza {

class PlansApi;

// The reader of the offered plans.
extern const Provider<std::shared_ptr<PlansApi>> plansApiProvider;

// The active plans, read again once nothing watches them.
extern const FutureProvider<QList<PlanInfo>> plansProvider;

} // namespace kelza
