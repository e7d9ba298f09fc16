#pragma once

// The longest time between two turns of the event loop while it runs: a 1 ms timer counts the
// loop's turns, and the longest gap between two of them is the longest turn (a stall counts
// wall time, so a loaded machine lengthens every side alike).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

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

} // namespace kelza::bench
