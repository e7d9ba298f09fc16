#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

namespace kelza {

// Waits without blocking the event loop; injectable so that retries,
// debounces and polls run in virtual time in tests.
class Sleeper
{
public:
    virtual ~Sleeper() = default;
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;
};

// Waits on a precise Qt timer (never early).
class TimerSleeper final : public Sleeper
{
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;
};

} // namespace kelza
