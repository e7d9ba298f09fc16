#include "request_quota.h"

namespace kelza::devserver {

std::deque<QDateTime> *RequestQuota::recent(const QString &key, const QDateTime &now)
{
    const auto found = m_taken.find(key);
    if (found == m_taken.end())
        return nullptr;
    std::deque<QDateTime> &times = *found;
    while (!times.empty() && times.front().secsTo(now) >= m_windowSeconds)
        times.pop_front();
    if (times.empty()) {
        m_taken.erase(found);
        return nullptr;
    }
    return &times;
}

void RequestQuota::forgetIdle(const QDateTime &now)
{
    if (m_lastForgetting.isValid() && m_lastForgetting.secsTo(now) < m_windowSeconds)
        return;
    m_lastForgetting = now;
    m_taken.removeIf([&](QHash<QString, std::deque<QDateTime>>::iterator entry) {
        return entry.value().back().secsTo(now) >= m_windowSeconds;
    });
}

bool RequestQuota::allows(const QString &key)
{
    const QDateTime now = m_clock();
    forgetIdle(now);
    const std::deque<QDateTime> *times = recent(key, now);
    return !times || int(times->size()) < m_count;
}

void RequestQuota::count(const QString &key)
{
    m_taken[key].push_back(m_clock());
}

bool RequestQuota::take(const QString &key)
{
    if (!allows(key))
        return false;
    count(key);
    return true;
}

} // namespace kelza::devserver
