#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

class QObject;

namespace kelza {

// Waits without blocking the event loop; injectable so that retries,
// debounces and polls run in virtual time in tests.
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;
    // The same wait, ended early when `owner` is destroyed: what waits for an object that is
    // gone goes on at once instead of holding what it keeps for the rest of the wait. Sleepers
    // in virtual time may ignore `owner`.
    virtual QCoro::Task<> sleepWhileAlive(std::chrono::milliseconds duration, const QObject *owner);
};

// Waits on a precise Qt timer (never early).
class TimerSleeper final : public Sleeper
{
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;
    QCoro::Task<> sleepWhileAlive(std::chrono::milliseconds duration, const QObject *owner) override;
};

} // namespace kelza
