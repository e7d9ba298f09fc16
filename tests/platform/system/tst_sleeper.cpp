#include "platform/system/clock.h"
#include "platform/system/sleeper.h"

#include "support/task_runner.h"
#include "support/test_main.h"

#include <QElapsedTimer>
#include <QTest>

using namespace kelza;

class TestSleeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timerSleeperNeverWakesEarly()
    {
        TimerSleeper sleeper;
        QElapsedTimer elapsed;
        elapsed.start();
        test::awaitTask(sleeper.sleep(std::chrono::milliseconds(15)));
        QVERIFY(elapsed.elapsed() >= 15);
        test::awaitTask(sleeper.sleep(std::chrono::milliseconds(0)));
    }

    void systemClockGivesUtcNow()
    {
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QDateTime now = SystemClock().now();
        QCOMPARE(now.timeSpec(), Qt::UTC);
        QVERIFY(now >= before && now <= QDateTime::currentDateTimeUtc());
    }
};

KELZA_TEST_GUILESS_MAIN(TestSleeper)
#include "tst_sleeper.moc"
