#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <deque>
#include <functional>

namespace kelza::devserver {

// Slows down guessing: after each failure counted against a key (an account, an address),
// the next attempt under that key is answered no sooner than a delay after that failure,
// the delay doubling with every failure (250 ms, 500 ms, 1 s, … up to 16 s). Failures are
// forgotten 15 minutes after the last one; a success does not wipe them (a client could
// otherwise interleave its own sign-ins with guesses). Time comes from the given clock.
//
// Recording a failure costs the same however many keys are remembered: the keys whose
// time is up are forgotten oldest first. Past `maxKeys` the oldest keys are forgotten
// early, so that a flood of fresh keys cannot grow the table without end.
class FailureThrottle
{
public:
    static constexpr qint64 firstDelayMs = 250;
    static constexpr qint64 longestDelayMs = 16000;
    static constexpr qint64 memorySeconds = 15 * 60;

    explicit FailureThrottle(std::function<QDateTime()> clock, qsizetype maxKeys = 100000)
        : m_clock(std::move(clock))
        , m_maxKeys(maxKeys)
    { }

    void recordFailure(const QString &key);
    // Milliseconds the next attempt under `key` still has to wait; 0 when it may go on.
    qint64 waitMs(const QString &key) const;
    // Whether a failure under `key` is still remembered.
    bool remembers(const QString &key) const;
    qsizetype rememberedCount() const { return m_failures.size(); }

private:
    struct Failures
    {
        int count = 0;
        QDateTime last;
    };

    bool remembered(const Failures &failures, const QDateTime &now) const;
    void forgetExpired(const QDateTime &now);

    std::function<QDateTime()> m_clock;
    qsizetype m_maxKeys;
    QHash<QString, Failures> m_failures;
    // Every failure recorded, oldest first, with its key; an entry whose key failed again
    // since is passed over.
    std::deque<std::pair<QDateTime, QString>> m_order;
};

} // namespace kelza::devserver
