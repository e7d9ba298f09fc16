#include "request_quota.h"

namespace kelza::devserver {

bool RequestQuota::take(qint64 key)
{
    const QDateTime now = m_clock();
    std::deque<QDateTime> &times = m_taken[key];
    while (!times.empty() && times.front().secsTo(now) >= m_windowSeconds)
        times.pop_front();
    if (int(times.size()) >= m_count)
        return false;
    times.push_back(now);
    return true;
}

} // namespace kelza::devserver
