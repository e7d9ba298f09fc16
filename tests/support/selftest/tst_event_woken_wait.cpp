/*
 * Checks that waitWokenFor() notices a condition however it comes to hold: through a timer, a
 * queued call, a deferred deletion, or a plain flag set by another thread. Each data row gives a
 * factory for a Trigger, and the test makes it, starts it and waits on its `holds`. Two more tests
 * cover a condition that stays false and one that is true from the start.
 */
#include "support/event_woken_wait.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace kelza::test;

namespace {

// What makes the awaited condition hold: `start` sets it off, `holds` tells.
struct Trigger
{
    // Both functions share their state through shared pointers, so it outlives the factory that
    // made it.
    std::function<void()> start;
    std::function<bool()> holds;
};

using MakeTrigger = std::function<Trigger()>;

} // namespace

Q_DECLARE_METATYPE(MakeTrigger)

class TestEventWokenWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsOnceWhatTheLoopRunsHasRun_data()
    {
        QTest::addColumn<MakeTrigger>("make");
        QTest::newRow("a timer of this thread") << MakeTrigger([] {
            auto fired = std::make_shared<bool>(false);
            return Trigger{[fired] { QTimer::singleShot(20, [fired] { *fired = true; }); }, [fired] { return *fired; }};
        });
        QTest::newRow("a call posted from another thread") << MakeTrigger([] {
            auto called = std::make_shared<bool>(false);
            // The receiver belongs to the test's thread, so the queued call runs only when this
            // thread's loop turns. The worker thread gets a bare pointer; the trigger's functions
            // keep the object alive.
            auto worker = std::make_shared<QObject>();
            return Trigger{[called, worker] {
                               std::thread([called, receiver = worker.get()] {
                                   QMetaObject::invokeMethod(
                                       receiver, [called] { *called = true; }, Qt::QueuedConnection);
                               }).detach();
                           },
                           [called, worker] { return *called; }};
        });
        QTest::newRow("a flag another thread sets, with no event") << MakeTrigger([] {
            // Nothing is posted to the loop here, so the wait has to look again by itself. The
            // flag is atomic because two threads touch it.
            auto flag = std::make_shared<std::atomic<bool>>(false);
            return Trigger{[flag] { std::thread([flag] { flag->store(true); }).detach(); },
                           [flag] { return flag->load(); }};
        });
        QTest::newRow("a deferred deletion") << MakeTrigger([] {
            // The QPointer turns null once the object is really deleted, not when deleteLater() is
            // called.
            auto doomed = std::make_shared<QPointer<QObject>>(new QObject);
            return Trigger{[doomed] { (*doomed)->deleteLater(); }, [doomed] { return doomed->isNull(); }};
        });
    }

    void holdsOnceWhatTheLoopRunsHasRun()
    {
        QFETCH(MakeTrigger, make);
        const Trigger trigger = make();
        // Were it true already, the wait below would prove nothing.
        QVERIFY(!trigger.holds());
        trigger.start();
        QVERIFY(waitWokenFor(trigger.holds));
    }

    void failsWhenTheConditionNeverHolds()
    {
        int looks = 0;
        QVERIFY(!waitWokenFor(
            [&looks] {
                ++looks;
                return false;
            },
            50));
        QVERIFY(looks > 1); // it looked again while waiting, not only at the start and the end
    }

    void holdingAtOnceRunsNoEvent()
    {
        bool ran = false;
        // A zero timer fires on the first turn of the loop, so `ran` staying false shows that the
        // condition was looked at before any event ran. The last wait then lets it fire while
        // `ran` still exists.
        QTimer::singleShot(0, [&ran] { ran = true; });
        QVERIFY(waitWokenFor([] { return true; }));
        QVERIFY(!ran);
        QVERIFY(waitWokenFor([&ran] { return ran; }));
    }
};

KELZA_TEST_GUILESS_MAIN(TestEventWokenWait)
#include "tst_event_woken_wait.moc"
