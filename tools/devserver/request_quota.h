#pragma once

#include <QDateTime>
#include <QHash>

#include <deque>
#include <functional>

namespace kelza::devserver {

// At most `count` requests per key within any `windowSeconds`; time comes from the given
// clock.
class RequestQuota
{
public:
    RequestQuota(std::function<QDateTime()> clock, int count, qint64 windowSeconds)
        : m_clock(std::move(clock))
        , m_count(count)
        , m_windowSeconds(windowSeconds)
    { }

    // Counts a request under `key` and says yes, or says no (and counts nothing) when the
    // key has had its share of the window.
    bool take(qint64 key);

private:
    std::function<QDateTime()> m_clock;
    int m_count;
    qint64 m_windowSeconds;
    QHash<qint64, std::deque<QDateTime>> m_taken;
};

} // namespace kelza::devserver
