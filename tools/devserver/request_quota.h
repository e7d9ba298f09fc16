#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>

namespace kelza::devserver {

// At most `count` requests per key (an account, an address) within any `windowSeconds`;
// time comes from the given clock. A key whose requests are all older than the window is
// forgotten, at the latest a window after its last request.
class RequestQuota
{
public:
    RequestQuota(std::function<QDateTime()> clock, int count, qint64 windowSeconds)
        : m_clock(std::move(clock))
        , m_count(count)
        , m_windowSeconds(windowSeconds)
    { }

    // Whether one more request under `key` fits its share of the window (nothing is counted).
    bool allows(const QString &key);
    // Counts a request under `key`.
    void count(const QString &key);
    // Counts a request under `key` and says yes, or says no (and counts nothing) when the
    // key has had its share of the window.
    bool take(const QString &key);
    // How many keys are remembered.
    qsizetype keyCount() const { return m_taken.size(); }

private:
    // The key's requests within the window, the older ones dropped.
    std::deque<QDateTime> *recent(const QString &key, const QDateTime &now);
    // Forgets every key without a request within the window, once a window.
    void forgetIdle(const QDateTime &now);

    std::function<QDateTime()> m_clock;
    int m_count;
    qint64 m_windowSeconds;
    QHash<QString, std::deque<QDateTime>> m_taken;
    QDateTime m_lastForgetting;
};

} // namespace kelza::devserver
