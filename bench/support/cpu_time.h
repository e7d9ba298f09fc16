#pragma once

// What the benchmarks that compare a page with a bare Qt view measure: the process's CPU time
// and the median of their rounds.

#include <algorithm>
#include <ctime>
#include <vector>

namespace kelza::bench {

// The CPU time the process has used, in milliseconds (all its threads).
inline double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The CPU time `step` takes; `ok` turns false when the step says it failed.
template<typename Step>
double timed(bool &ok, Step step)
{
    const double start = cpuMs();
    ok = step() && ok;
    return cpuMs() - start;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace kelza::bench
