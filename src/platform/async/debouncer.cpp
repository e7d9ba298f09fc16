#include "platform/async/debouncer.h"

#include "platform/async/detached_task.h"
#include "platform/system/sleeper.h"

namespace kelza {

Debouncer::Debouncer(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds delay)
    : m_sleeper(std::move(sleeper))
    , m_delay(delay)
    , m_pending(std::make_shared<Pending>())
{ }

Debouncer::~Debouncer()
{
    cancel();
}

void Debouncer::schedule(std::function<void()> action)
{
    const quint64 generation = ++m_pending->generation;
    m_pending->action = std::move(action);
    startDetached(runAfter(m_sleeper, m_delay, m_pending, generation), "debounced action");
}

void Debouncer::cancel()
{
    ++m_pending->generation;
    m_pending->action = nullptr;
}

bool Debouncer::isPending() const
{
    return bool(m_pending->action);
}

QCoro::Task<> Debouncer::runAfter(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds delay,
                                  std::shared_ptr<Pending> pending, quint64 generation)
{
    co_await sleeper->sleep(delay);
    if (pending->generation != generation || !pending->action)
        co_return;
    const std::function<void()> action = std::move(pending->action);
    pending->action = nullptr;
    action();
}

} // namespace kelza
