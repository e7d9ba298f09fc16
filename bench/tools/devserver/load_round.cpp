/*
 * Measures a client's steady rate by the difference of its counters, and picks medians.
 */
#include "load_round.h"

#include <algorithm>
#include <thread>

namespace kelza::bench {

LoadRound measureRound(LoadClient &client, std::chrono::seconds warming, std::chrono::seconds measuring)
{
    client.start();
    std::this_thread::sleep_for(warming);
    const qint64 answeredBefore = client.answered();
    const qint64 failedBefore = client.failed();
    std::this_thread::sleep_for(measuring);
    // Read before stop, whose joins let more answers in; 50000 answers in 5 s give 10000.
    const LoadRound round{double(client.answered() - answeredBefore) / double(measuring.count()),
                          client.failed() - failedBefore};
    client.stop();
    return round;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Four values give the third smallest; none makes at() throw.
    return values.at(values.size() / 2);
}

} // namespace kelza::bench
