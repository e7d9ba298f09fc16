#include "platform/async/debouncer.h"

#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QStringList>
#include <QTest>

#include <memory>

using namespace kelza;
using namespace std::chrono_literals;

class TestDebouncer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual); }
    void cleanup()
    {
        m_sleeper->completeAll();
        m_sleeper.reset();
    }

    void runsTheLastActionOnceTheDelayHasPassed()
    {
        QStringList runs;
        Debouncer debouncer(m_sleeper, 400ms);
        debouncer.schedule([&runs] { runs << "a"; });
        m_sleeper->advance(300ms);
        debouncer.schedule([&runs] { runs << "b"; });
        m_sleeper->advance(399ms);
        QVERIFY(runs.isEmpty());
        QVERIFY(debouncer.isPending());
        m_sleeper->advance(1ms);
        QCOMPARE(runs, QStringList{"b"});
        QVERIFY(!debouncer.isPending());
        m_sleeper->completeAll();
        QCOMPARE(runs, QStringList{"b"});
        // The same action again, later: it runs again.
        debouncer.schedule([&runs] { runs << "b"; });
        m_sleeper->advance(400ms);
        QCOMPARE(runs, QStringList({"b", "b"}));
    }

    void cancelledOrDestroyedRunsNothing()
    {
        QStringList runs;
        {
            Debouncer debouncer(m_sleeper, 400ms);
            debouncer.schedule([&runs] { runs << "cancelled"; });
            debouncer.cancel();
            QVERIFY(!debouncer.isPending());
            m_sleeper->advance(400ms);
            debouncer.schedule([&runs] { runs << "destroyed"; });
        }
        m_sleeper->completeAll();
        QVERIFY(runs.isEmpty());
    }

    // An action that schedules the next one, as a report that starts another search.
    void anActionMayScheduleAgain()
    {
        int runs = 0;
        Debouncer debouncer(m_sleeper, 100ms);
        std::function<void()> again = [&] {
            if (++runs < 3)
                debouncer.schedule(again);
        };
        debouncer.schedule(again);
        m_sleeper->advance(300ms);
        QCOMPARE(runs, 3);
    }

private:
    std::shared_ptr<test::VirtualSleeper> m_sleeper;
};

KELZA_TEST_GUILESS_MAIN(TestDebouncer)
#include "tst_debouncer.moc"
