#include "platform/async/ticker.h"

#include "platform/async/detached_task.h"
#include "platform/system/sleeper.h"

namespace kelza {

Ticker::Ticker(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds period, std::function<void()> tick)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->tick = std::move(tick);
    startDetached(run(std::move(sleeper), period, m_shared), "periodic tick");
}

Ticker::~Ticker()
{
    m_shared->stopped = true;
    m_shared->tick = nullptr;
}

QCoro::Task<> Ticker::run(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds period,
                          std::shared_ptr<Shared> shared)
{
    for (;;) {
        co_await sleeper->sleep(period);
        if (shared->stopped)
            co_return;
        // The tick may destroy the ticker: it runs from a copy.
        const std::function<void()> tick = shared->tick;
        tick();
    }
}

} // namespace kelza
