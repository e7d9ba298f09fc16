#pragma once

// The longest time between two turns of the event loop while it runs: a 1 ms timer counts the
// loop's turns, and the longest gap between two of them is the longest turn (a stall counts
// wall time, so a loaded machine lengthens every side alike).

#include "support/cpu_time.h"
#include "support/rounds.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kelza::bench {

class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    // The longest turn since start, in milliseconds.
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// The CPU time of `step` and of a paint of `window` after it; `longest` takes the longest turn
// of the event loop during the step, and `ok` turns false when the step says it failed.
template<typename Step>
double timedWithTurns(bool &ok, qint64 &longest, QWidget &window, Step step)
{
    StallWatch stalls;
    stalls.start();
    const double start = cpuMs();
    ok = step() && ok;
    longest = stalls.stop();
    window.repaint();
    return cpuMs() - start;
}

// The CPU time of `step` (which paints what it shows itself); `longest` takes the longest turn
// of the event loop during it, and `ok` turns false when the step says it failed.
template<typename Step>
double timedTurns(bool &ok, qint64 &longest, Step step)
{
    StallWatch stalls;
    stalls.start();
    const double start = cpuMs();
    ok = step() && ok;
    longest = stalls.stop();
    return cpuMs() - start;
}

// The longest turn of each round, of both sides: printed as the median and the range of the
// rounds, the highest being the longest turn of all.
class LongestTurns
{
public:
    void add(qint64 mine, qint64 bare)
    {
        m_mine.push_back(double(mine));
        m_bare.push_back(double(bare));
    }

    void print(const char *what, const char *mineName, const char *bareName) const
    {
        const Spread m = spreadOf(m_mine);
        const Spread b = spreadOf(m_bare);
        std::printf("longest turn of the event loop %s: %s %.0f ms (%.0f-%.0f), %s %.0f ms (%.0f-%.0f), medians "
                    "(ranges) of %zu rounds\n",
                    what, mineName, m.median, m.min, m.max, bareName, b.median, b.min, b.max, m_mine.size());
    }

private:
    std::vector<double> m_mine;
    std::vector<double> m_bare;
};

} // namespace kelza::bench
