#pragma once

#include <QDateTime>

namespace kelza {

// The current time, injectable so that tests can set it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The system's clock (UTC).
class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};

// The system's clock for whatever is given no clock of its own.
const Clock &systemClock();

} // namespace kelza
