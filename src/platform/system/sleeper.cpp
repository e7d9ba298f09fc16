#include "platform/system/sleeper.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>

namespace kelza {

namespace {

// Resumes its coroutine once, when the timer fires or the owner is destroyed, whichever comes
// first. Both connections go with the timer, which lives in the waiting coroutine.
class TimeoutOrGone
{
public:
    TimeoutOrGone(QTimer &timer, const QObject *owner)
        : m_timer(timer)
        , m_owner(owner)
    { }

    bool await_ready() const noexcept { return !m_owner; }
    void await_suspend(std::coroutine_handle<> coroutine) const
    {
        auto resumed = std::make_shared<bool>(false);
        const auto resumeOnce = [coroutine, resumed] {
            if (!std::exchange(*resumed, true))
                coroutine.resume();
        };
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, resumeOnce);
        QObject::connect(m_owner, &QObject::destroyed, &m_timer, resumeOnce);
    }
    void await_resume() const noexcept { }

private:
    QTimer &m_timer;
    QPointer<const QObject> m_owner;
};

} // namespace

QCoro::Task<> Sleeper::sleepWhileAlive(std::chrono::milliseconds duration, const QObject *)
{
    co_await sleep(duration);
}

QCoro::Task<> TimerSleeper::sleep(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

QCoro::Task<> TimerSleeper::sleepWhileAlive(std::chrono::milliseconds duration, const QObject *owner)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await TimeoutOrGone(timer, owner);
}

} // namespace kelza
