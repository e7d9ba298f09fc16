#pragma once

#include <QCoro/QCoroTask>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>

namespace kelza {

class Sleeper;

// Runs an action once a delay has passed without a newer one being scheduled: every
// schedule() replaces the pending action and starts the delay again. cancel() drops the
// pending action, and so does destroying the debouncer: a dropped action never runs, so
// it may use its owner freely. The delay is waited through the sleeper (virtual time in
// tests); a replaced wait runs out doing nothing.
class Debouncer
{
public:
    Debouncer(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds delay);
    ~Debouncer();
    Debouncer(const Debouncer &) = delete;
    Debouncer &operator=(const Debouncer &) = delete;

    void schedule(std::function<void()> action);
    void cancel();
    bool isPending() const;
    std::chrono::milliseconds delay() const { return m_delay; }

private:
    // Shared with the waits, which may outlive the debouncer.
    struct Pending
    {
        quint64 generation = 0;
        std::function<void()> action;
    };

    static QCoro::Task<> runAfter(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds delay,
                                  std::shared_ptr<Pending> pending, quint64 generation);

    std::shared_ptr<Sleeper> m_sleeper;
    std::chrono::milliseconds m_delay;
    std::shared_ptr<Pending> m_pending;
};

} // namespace kelza
