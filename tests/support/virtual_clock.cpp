#include "support/virtual_clock.h"

#include <QTimeZone>

namespace kelza::test {

VirtualClock::VirtualClock()
    : VirtualClock(QDateTime(QDate(2026, 1, 15), QTime(10, 0), QTimeZone::utc()))
{ }

VirtualClock::VirtualClock(QDateTime start)
    : m_now(std::move(start))
{ }

QDateTime VirtualClock::now() const
{
    return m_now;
}

void VirtualClock::setNow(QDateTime now)
{
    m_now = std::move(now);
}

void VirtualClock::advance(std::chrono::milliseconds step)
{
    m_now = m_now.addMSecs(step.count());
}

} // namespace kelza::test
