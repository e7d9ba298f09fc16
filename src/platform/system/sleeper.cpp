#include "platform/system/sleeper.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace kelza {

QCoro::Task<> TimerSleeper::sleep(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace kelza
