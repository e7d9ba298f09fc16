#include "platform/system/clock.h"

namespace kelza {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace kelza
