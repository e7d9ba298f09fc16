#pragma once

#include "features/teams/presentation/dashboard/charts/chart_module.h"

namespace kelza {

// The maker of the dashboard's charts, from the charts library beside the client (a build
// folder, a test's folder) or in the library folder of an installed client; loaded the first
// time and kept. The library is part of the client: without it the client stops, naming the
// library and the folders it looked in.
charts::ChartMaker &teamChartMaker();

} // namespace kelza
