#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"
#include "support/virtual_sleeper.h"

#include <QTest>

#include <stdexcept>

using namespace kelza::test;
using std::chrono::milliseconds;

namespace {

QCoro::Task<> sleepThenNote(kelza::Sleeper &sleeper, milliseconds wait, QString name, QStringList *order)
{
    co_await sleeper.sleep(wait);
    order->append(name);
}

QCoro::Task<> poll(kelza::Sleeper &sleeper, int times, QStringList *order)
{
    for (int i = 0; i < times; ++i) {
        co_await sleeper.sleep(milliseconds(8000));
        order->append(QStringLiteral("poll"));
    }
}

QCoro::Task<int> answerAfterWait(kelza::Sleeper &sleeper, bool fail)
{
    co_await sleeper.sleep(milliseconds(1000));
    if (fail)
        throw std::invalid_argument("bad");
    co_return 42;
}

} // namespace

class TestVirtualTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manualWaitsResumeInDueOrder()
    {
        VirtualClock clock;
        const QDateTime start = clock.now();
        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual, &clock);
        QStringList order;
        sleepThenNote(sleeper, milliseconds(400), "b", &order);
        sleepThenNote(sleeper, milliseconds(350), "a", &order);
        sleepThenNote(sleeper, milliseconds(400), "c", &order);

        sleeper.advance(milliseconds(349));
        QVERIFY(order.isEmpty());
        sleeper.advance(milliseconds(51));
        QCOMPARE(order, QStringList({"a", "b", "c"}));
        QCOMPARE(sleeper.requestedWaits(),
                 QList<milliseconds>({milliseconds(400), milliseconds(350), milliseconds(400)}));
        QCOMPARE(start.msecsTo(clock.now()), 400);
    }

    void waitsStartedDuringAStepFallWithinIt()
    {
        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual);
        QStringList order;
        poll(sleeper, 3, &order);
        sleeper.advance(milliseconds(16000));
        QCOMPARE(order.size(), 2);
        QCOMPARE(sleeper.pendingCount(), 1);
        sleeper.completeAll();
        QCOMPARE(order.size(), 3);
        QCOMPARE(sleeper.elapsed(), milliseconds(24000));
    }

    void immediateWaitsCompleteAtOnce()
    {
        VirtualClock clock;
        const QDateTime start = clock.now();
        VirtualSleeper sleeper(VirtualSleeper::Mode::Immediate, &clock);
        QStringList order;
        poll(sleeper, 3, &order);
        QCOMPARE(order.size(), 3);
        QCOMPARE(start.msecsTo(clock.now()), 24000);
    }

    void runnerBringsOutValuesAndExceptions()
    {
        VirtualSleeper sleeper;
        QCOMPARE(awaitTask(answerAfterWait(sleeper, false)), 42);

        const TaskOutcome<int> failed = runTask(answerAfterWait(sleeper, true));
        QVERIFY(!failed.succeeded());
        QVERIFY(failed.threw<std::invalid_argument>());
        QVERIFY(!failed.threw<std::out_of_range>());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, failed.get());
    }

    void runnerReportsATaskThatNeverFinishes()
    {
        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual);
        const TaskOutcome<int> outcome = runTask(answerAfterWait(sleeper, false), milliseconds(1));
        QVERIFY(outcome.timedOut);
        sleeper.completeAll(); // let the coroutine finish before the sleeper goes
    }
};

KELZA_TEST_GUILESS_MAIN(TestVirtualTime)
#include "tst_virtual_time.moc"
