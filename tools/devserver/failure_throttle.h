#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

namespace kelza::devserver {

// Slows down guessing: after each failure from a client, its next attempt is answered
// no sooner than a delay after that failure, the delay doubling with every failure
// (250 ms, 500 ms, 1 s, … up to 16 s). Failures are forgotten 15 minutes after the
// last one; a success does not wipe them (a client could otherwise interleave its own
// sign-ins with guesses). Time comes from the given clock.
class FailureThrottle
{
public:
    static constexpr qint64 firstDelayMs = 250;
    static constexpr qint64 longestDelayMs = 16000;
    static constexpr qint64 memorySeconds = 15 * 60;

    explicit FailureThrottle(std::function<QDateTime()> clock)
        : m_clock(std::move(clock))
    { }

    void recordFailure(const QString &client);
    // Milliseconds the client's next attempt still has to wait; 0 when it may go on.
    qint64 waitMs(const QString &client) const;

private:
    struct Failures
    {
        int count = 0;
        QDateTime last;
    };

    bool remembered(const Failures &failures, const QDateTime &now) const;

    std::function<QDateTime()> m_clock;
    QHash<QString, Failures> m_failures;
};

} // namespace kelza::devserver
