#pragma once

#include "platform/system/clock.h"

#include <chrono>

namespace kelza::test {

// A clock that only moves when told to. Starts at 2026-01-15 10:00:00 UTC.
class VirtualClock final : public Clock
{
public:
    VirtualClock();
    explicit VirtualClock(QDateTime start);

    QDateTime now() const override;
    void setNow(QDateTime now);
    void advance(std::chrono::milliseconds step);

private:
    QDateTime m_now;
};

} // namespace kelza::test
