#pragma once

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace kelza {

class Sleeper;

// Calls `tick` every `period` for as long as the ticker lives (a running clock). The
// periods are waited through the sleeper (virtual time in tests); destroying the ticker
// stops it: the wait under way runs out doing nothing and no tick follows, so `tick` may
// use its owner freely. The sleeper must wait: one that returns at once would tick without
// end.
class Ticker
{
public:
    Ticker(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds period, std::function<void()> tick);
    ~Ticker();
    Ticker(const Ticker &) = delete;
    Ticker &operator=(const Ticker &) = delete;

private:
    struct Shared
    {
        bool stopped = false;
        std::function<void()> tick;
    };

    static QCoro::Task<> run(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds period,
                             std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_shared;
};

} // namespace kelza
