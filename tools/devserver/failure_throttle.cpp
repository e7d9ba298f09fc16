#include "failure_throttle.h"

#include <algorithm>

namespace kelza::devserver {

bool FailureThrottle::remembered(const Failures &failures, const QDateTime &now) const
{
    return failures.count > 0 && failures.last.secsTo(now) < memorySeconds;
}

void FailureThrottle::recordFailure(const QString &client)
{
    const QDateTime now = m_clock();
    // Forget the clients that have been quiet long enough.
    m_failures.removeIf(
        [this, &now](QHash<QString, Failures>::iterator entry) { return !remembered(entry.value(), now); });
    Failures &failures = m_failures[client];
    failures.count += 1;
    failures.last = now;
}

qint64 FailureThrottle::waitMs(const QString &client) const
{
    const auto it = m_failures.constFind(client);
    const QDateTime now = m_clock();
    if (it == m_failures.cend() || !remembered(*it, now))
        return 0;
    const int doublings = std::min(it->count - 1, 16);
    const qint64 delay = std::min(firstDelayMs << doublings, longestDelayMs);
    return std::max<qint64>(0, delay - it->last.msecsTo(now));
}

} // namespace kelza::devserver
