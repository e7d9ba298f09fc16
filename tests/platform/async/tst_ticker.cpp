#include "platform/async/ticker.h"

#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace kelza;
using namespace std::chrono_literals;

class TestTicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual); }
    void cleanup()
    {
        m_sleeper->completeAll();
        QCOMPARE(m_sleeper->pendingCount(), 0);
        m_sleeper.reset();
    }

    void ticksOncePerPeriodUntilDestroyed()
    {
        int ticks = 0;
        std::optional<Ticker> ticker(std::in_place, m_sleeper, 1000ms, [&ticks] { ++ticks; });
        m_sleeper->advance(999ms);
        QCOMPARE(ticks, 0);
        m_sleeper->advance(1ms);
        QCOMPARE(ticks, 1);
        m_sleeper->advance(3000ms);
        QCOMPARE(ticks, 4);
        ticker.reset();
        m_sleeper->advance(5000ms);
        QCOMPARE(ticks, 4);
    }

    // A tick that replaces its own ticker, as a clock set anew from the tick.
    void aTickMayDestroyItsTicker()
    {
        int ticks = 0;
        std::optional<Ticker> ticker;
        ticker.emplace(m_sleeper, 1000ms, [&] {
            ++ticks;
            ticker.reset();
        });
        m_sleeper->advance(3000ms);
        QCOMPARE(ticks, 1);
    }

private:
    std::shared_ptr<test::VirtualSleeper> m_sleeper;
};

KELZA_TEST_GUILESS_MAIN(TestTicker)
#include "tst_ticker.moc"
