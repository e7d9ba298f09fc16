#pragma once

#include "platform/charts/chart_module.h"

namespace kelza::ui {

// The maker of the charts, from the charts library beside the client (a build folder, a
// test's folder) or in the library folder of an installed client; loaded the first time and
// kept. The library is part of the client: without it the client stops, naming the library
// and the folders it looked in.
charts::ChartMaker &chartMaker();

} // namespace kelza::ui
