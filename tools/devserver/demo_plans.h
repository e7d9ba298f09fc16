#pragma once

#include "server_context.h"

#include <QString>

namespace kelza::devserver::demo_plans {

// Six subscription plans: four active (one free, one with decimals, one without picture or
// description) and two inactive (status 0 and 2).
void addPlans(ServerContext &context, const QString &mediaRoot);

} // namespace kelza::devserver::demo_plans
