#pragma once

#include "load_client.h"

#include <QtGlobal>

#include <chrono>
#include <vector>

namespace kelza::bench {

// What a load client got through in one measured round.
struct LoadRound
{
    double perSecond = 0; // answers a second
    qint64 failed = 0;
};

// Starts `client`, lets it warm up for `warming`, counts its answers and failures over
// `measuring`, then stops it.
LoadRound measureRound(LoadClient &client, std::chrono::seconds warming, std::chrono::seconds measuring);

double median(std::vector<double> values);

} // namespace kelza::bench
