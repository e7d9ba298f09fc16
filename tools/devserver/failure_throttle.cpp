#include "failure_throttle.h"

#include <algorithm>

namespace kelza::devserver {

bool FailureThrottle::remembered(const Failures &failures, const QDateTime &now) const
{
    return failures.count > 0 && failures.last.secsTo(now) < memorySeconds;
}

void FailureThrottle::forgetExpired(const QDateTime &now)
{
    while (!m_order.empty()) {
        const auto &[time, key] = m_order.front();
        const bool expired = time.secsTo(now) >= memorySeconds;
        if (!expired && m_failures.size() <= m_maxKeys)
            break;
        const auto found = m_failures.find(key);
        // Only the key's last failure forgets it.
        if (found != m_failures.end() && found->last == time)
            m_failures.erase(found);
        m_order.pop_front();
    }
}

void FailureThrottle::recordFailure(const QString &key)
{
    const QDateTime now = m_clock();
    Failures &failures = m_failures[key];
    if (!remembered(failures, now))
        failures.count = 0;
    failures.count += 1;
    failures.last = now;
    m_order.emplace_back(now, key);
    forgetExpired(now);
}

bool FailureThrottle::remembers(const QString &key) const
{
    const auto it = m_failures.constFind(key);
    return it != m_failures.cend() && remembered(*it, m_clock());
}

qint64 FailureThrottle::waitMs(const QString &key) const
{
    const auto it = m_failures.constFind(key);
    const QDateTime now = m_clock();
    if (it == m_failures.cend() || !remembered(*it, now))
        return 0;
    const int doublings = std::min(it->count - 1, 16);
    const qint64 delay = std::min(firstDelayMs << doublings, longestDelayMs);
    return std::max<qint64>(0, delay - it->last.msecsTo(now));
}

} // namespace kelza::devserver
