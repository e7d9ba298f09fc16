#include "platform/system/first_frame.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelza;

namespace {

// Counts the waits that went on past the gate.
QCoro::Task<> passGate(FirstFrame &gate, int &passed)
{
    co_await gate.waitUntilShown();
    ++passed;
}

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a window holding it (a test, a tool), nothing ever waits.
    void anOpenGateLetsEveryWaitThrough()
    {
        FirstFrame gate;
        QVERIFY(gate.isShown());
        int passed = 0;
        QCoro::Task<> wait = passGate(gate, passed);
        QCOMPARE(passed, 1);
        QVERIFY(wait.isReady());
    }

    // Waits held by the window go on together, once, when the frame is shown; a second
    // mark and a wait after it change nothing.
    void aHeldGateReleasesItsWaitsOnceTheFrameIsShown()
    {
        FirstFrame gate;
        QSignalSpy shown(&gate, &FirstFrame::shown);
        gate.hold();
        QVERIFY(!gate.isShown());
        int passed = 0;
        QCoro::Task<> first = passGate(gate, passed);
        QCoro::Task<> second = passGate(gate, passed);
        QCoreApplication::processEvents();
        QCOMPARE(passed, 0);

        gate.markShown();

        // The waits go on from the event loop, never inside markShown().
        QTRY_COMPARE(passed, 2);
        QVERIFY(first.isReady() && second.isReady());
        gate.markShown();
        QCOMPARE(shown.count(), 1);
        QCoro::Task<> late = passGate(gate, passed);
        QCOMPARE(passed, 3);
    }

    // A mark without a hold (a window that never held the gate) emits nothing.
    void aMarkWithoutAHoldIsIgnored()
    {
        FirstFrame gate;
        QSignalSpy shown(&gate, &FirstFrame::shown);
        gate.markShown();
        QCOMPARE(shown.count(), 0);
        QVERIFY(gate.isShown());
    }
};

KELZA_TEST_GUILESS_MAIN(TestFirstFrame)
#include "tst_first_frame.moc"
