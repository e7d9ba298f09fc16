#include "core/sync/sync_retry_schedule.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"
#include "support/virtual_sleeper.h"

#include <QSignalSpy>

#include <QTest>

#include <memory>

using namespace kelza;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace {

// A schedule over a sleeper stepped by hand; it counts the runs it starts, and each
// run ends as the test says with finish().
struct SyncRetryScheduleFixture
{
    std::shared_ptr<test::VirtualSleeper> sleeper =
        std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual);
    int runs = 0;
    test::VirtualClock clock;
    SyncRetrySchedule schedule{sleeper, [this] { ++runs; }, &clock};

    void finish(SyncStatus status)
    {
        schedule.statusChanged(SyncStatus::syncing);
        schedule.statusChanged(status);
    }

    // Every wait must be over before the sleeper goes.
    ~SyncRetryScheduleFixture() { sleeper->completeAll(); }
};

} // namespace

class TestSyncRetrySchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedRunIsRetriedAfterTheFirstDelay_data()
    {
        QTest::addColumn<SyncStatus>("ending");
        QTest::newRow("error") << SyncStatus::error;
        QTest::newRow("offline") << SyncStatus::offline;
    }

    void failedRunIsRetriedAfterTheFirstDelay()
    {
        QFETCH(SyncStatus, ending);
        SyncRetryScheduleFixture f;

        f.finish(ending);
        QVERIFY(f.schedule.isWaiting());
        f.sleeper->advance(15s - 1ms);
        QCOMPARE(f.runs, 0);
        f.sleeper->advance(1ms);
        QCOMPARE(f.runs, 1);
        QVERIFY(!f.schedule.isWaiting());
    }

    // A run whose only failures were resources on their own schedule is retried when the
    // first of them is due, not after the run's own wait.
    void errorOfResourcesWaitsUntilTheFirstIsDue()
    {
        SyncRetryScheduleFixture f;
        for (int failure = 0; failure < 3; ++failure) {
            f.finish(SyncStatus::error);
            f.schedule.runNow();
        }
        const QDateTime due = f.clock.now().addSecs(40);

        f.schedule.statusChanged(SyncStatus::syncing);
        f.schedule.statusChanged(SyncStatus::error, due);

        QCOMPARE(f.schedule.nextRunAt(), due);
        const int runs = f.runs;
        f.sleeper->advance(40s - 1ms);
        QCOMPARE(f.runs, runs);
        f.sleeper->advance(1ms);
        QCOMPARE(f.runs, runs + 1);
    }

    void successfulRunSchedulesNothing()
    {
        SyncRetryScheduleFixture f;
        f.finish(SyncStatus::idle);
        QVERIFY(!f.schedule.isWaiting());
        QCOMPARE(f.sleeper->pendingCount(), 0);
    }

    void delaysDoubleUpToFiveMinutes()
    {
        SyncRetryScheduleFixture f;
        for (int failure = 0; failure < 7; ++failure) {
            f.finish(SyncStatus::error);
            f.sleeper->completeAll();
        }
        QCOMPARE(f.runs, 7);
        const QList<milliseconds> expected{15s, 30s, 1min, 2min, 4min, 5min, 5min};
        QCOMPARE(f.sleeper->requestedWaits(), expected);
    }

    void delayAfter_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("writesWaiting");
        QTest::addColumn<milliseconds>("delay");
        QTest::newRow("first") << 1 << false << milliseconds(15s);
        QTest::newRow("second") << 2 << false << milliseconds(30s);
        QTest::newRow("fourth") << 4 << false << milliseconds(2min);
        QTest::newRow("capped") << 6 << false << milliseconds(5min);
        QTest::newRow("long outage") << 1000 << false << milliseconds(5min);
        QTest::newRow("writes waiting, first") << 1 << true << milliseconds(2s);
        QTest::newRow("writes waiting, third") << 3 << true << milliseconds(8s);
        QTest::newRow("writes waiting, capped") << 4 << true << milliseconds(10s);
        QTest::newRow("writes waiting, long outage") << 1000 << true << milliseconds(10s);
    }

    void delayAfter()
    {
        QFETCH(int, failures);
        QFETCH(bool, writesWaiting);
        QFETCH(milliseconds, delay);
        QCOMPARE(SyncRetrySchedule::delayAfter(failures, writesWaiting), delay);
    }

    // Writes queued while the slow pace waits: the server's return is looked for 2 s later, and
    // the slow wait, once over, starts nothing.
    void writesQueuedCutALongWaitShort()
    {
        SyncRetryScheduleFixture f;
        for (int failure = 0; failure < 3; ++failure) {
            f.finish(SyncStatus::error);
            f.sleeper->completeAll();
        }
        f.finish(SyncStatus::error);
        f.sleeper->clearRequestedWaits();
        const int runs = f.runs;

        f.schedule.setWritesWaiting(true);
        QCOMPARE(f.schedule.nextRunAt(), f.clock.now().addSecs(2));
        f.sleeper->advance(2s);
        QCOMPARE(f.runs, runs + 1);
        f.finish(SyncStatus::error);
        f.sleeper->completeAll();
        QCOMPARE(f.runs, runs + 2);
        QCOMPARE(f.sleeper->requestedWaits(), (QList<milliseconds>{2s, 4s}));

        // Once the outbox is sent, the slow pace again.
        f.schedule.setWritesWaiting(false);
        f.finish(SyncStatus::idle);
        f.sleeper->clearRequestedWaits();
        f.finish(SyncStatus::error);
        QCOMPARE(f.sleeper->requestedWaits(), QList<milliseconds>{15s});
    }

    // A wait already shorter than the quick pace's first is kept.
    void writesQueuedKeepAShortWait()
    {
        SyncRetryScheduleFixture f;
        f.schedule.setWritesWaiting(true);
        f.finish(SyncStatus::offline);
        f.schedule.setWritesWaiting(false);
        f.schedule.setWritesWaiting(true);
        QCOMPARE(f.sleeper->requestedWaits(), QList<milliseconds>{2s});
        f.sleeper->advance(2s);
        QCOMPARE(f.runs, 1);
    }

    void successfulRunResetsTheDelay()
    {
        SyncRetryScheduleFixture f;
        for (int failure = 0; failure < 3; ++failure) {
            f.finish(SyncStatus::error);
            f.sleeper->completeAll();
        }
        f.finish(SyncStatus::idle);
        QCOMPARE(f.schedule.failures(), 0);
        f.sleeper->clearRequestedWaits();

        f.finish(SyncStatus::error);
        QCOMPARE(f.sleeper->requestedWaits(), QList<milliseconds>{15s});
    }

    void failureWhileWaitingKeepsTheWait()
    {
        SyncRetryScheduleFixture f;
        f.finish(SyncStatus::error);
        // The network goes away meanwhile: still one retry, when the first wait ends.
        f.schedule.statusChanged(SyncStatus::offline);
        QCOMPARE(f.sleeper->pendingCount(), 1);
        f.sleeper->advance(15s);
        QCOMPARE(f.runs, 1);
    }

    void runNowStartsARunAtOnceInPlaceOfTheWait()
    {
        SyncRetryScheduleFixture f;
        f.finish(SyncStatus::error);
        f.sleeper->advance(5s);

        f.schedule.runNow();
        QCOMPARE(f.runs, 1);
        QVERIFY(!f.schedule.isWaiting());

        // The dropped wait starts nothing when it would have ended.
        f.sleeper->advance(10s);
        QCOMPARE(f.runs, 1);

        // The run started by hand fails: the next wait is the grown one.
        f.finish(SyncStatus::error);
        QCOMPARE(f.sleeper->requestedWaits().last(), milliseconds(30s));
        f.sleeper->advance(30s);
        QCOMPARE(f.runs, 2);
    }

    // What the banner says of the next retry: when it starts, while it waits.
    void nextRunIsDatedWhileItWaits()
    {
        SyncRetryScheduleFixture f;
        QSignalSpy changed(&f.schedule, &SyncRetrySchedule::changed);
        QCOMPARE(f.schedule.nextRunAt(), std::nullopt);

        f.finish(SyncStatus::error);
        const QDateTime failedAt = f.clock.now();
        QCOMPARE(f.schedule.nextRunAt(), failedAt.addSecs(15));
        QCOMPARE(changed.size(), 1);

        f.clock.advance(15s);
        f.sleeper->advance(15s);
        QCOMPARE(f.schedule.nextRunAt(), std::nullopt);
        QCOMPARE(changed.size(), 2);

        f.finish(SyncStatus::offline);
        QCOMPARE(f.schedule.nextRunAt(), f.clock.now().addSecs(30));
        f.schedule.runNow();
        QCOMPARE(f.schedule.nextRunAt(), std::nullopt);
        f.finish(SyncStatus::idle);
        QCOMPARE(changed.size(), 4);
    }

    void waitEndingAfterTheScheduleIsGoneStartsNothing()
    {
        auto sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual);
        int runs = 0;
        {
            SyncRetrySchedule schedule(sleeper, [&runs] { ++runs; });
            schedule.statusChanged(SyncStatus::error);
        }
        sleeper->completeAll();
        QCOMPARE(runs, 0);
    }
};

KELZA_TEST_GUILESS_MAIN(TestSyncRetrySchedule)
#include "tst_sync_retry_schedule.moc"
