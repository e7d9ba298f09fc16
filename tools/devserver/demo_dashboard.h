#pragma once

#include "server_context.h"

namespace kelza::devserver::demo_dashboard {

// What the administrators' dashboard needs beyond the other demo records: subscriptions to
// the plans (one plan without any), an honorary manager without telephone whose birth date
// is a year alone and who is the best-rated player (without an age), a team task of an
// unknown status, and two activities whose times carry seconds or are too short. Run after
// the plans.
void addDashboardStates(ServerContext &context);

} // namespace kelza::devserver::demo_dashboard
