#include "platform/async/bounded_wait.h"

#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

using namespace kelza;
using kelza::test::VirtualSleeper;

namespace {

constexpr std::chrono::milliseconds kWaitLimit{3000};

// A task that ends when the test says so, with an error when asked.
class KeyringGate
{
public:
    void open(bool failing)
    {
        m_failing = failing;
        if (const std::coroutine_handle<> waiting = std::exchange(m_waiting, {}))
            waiting.resume();
    }

    QCoro::Task<> passed()
    {
        co_await Opened(*this);
        if (m_failing)
            throw std::runtime_error("the keyring refused");
    }

private:
    class Opened
    {
    public:
        explicit Opened(KeyringGate &gate)
            : m_gate(gate)
        { }
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) const noexcept { m_gate.m_waiting = waiting; }
        void await_resume() const noexcept { }

    private:
        KeyringGate &m_gate;
    };

    std::coroutine_handle<> m_waiting;
    bool m_failing = false;
};

// What a bounded wait gave its caller: nothing yet, true, false or an error.
struct WaitResult
{
    std::optional<bool> endedInTime;
    bool threw = false;
};

QCoro::Task<> waitFor(QCoro::Task<bool> wait, std::shared_ptr<WaitResult> result)
{
    try {
        result->endedInTime = co_await std::move(wait);
    } catch (const std::runtime_error &) {
        result->threw = true;
    }
}

} // namespace

class TestBoundedWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // Whichever ends first, the task or the time, the waiting side hears of it once; a task
    // that ends after the time is up goes on alone and nothing resumes the wait again.
    void firstToEndDecides_data()
    {
        QTest::addColumn<int>("endsAfterMs");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<std::optional<bool>>("endedInTime");
        QTest::addColumn<bool>("threw");
        QTest::newRow("ends in time") << 1000 << false << std::optional<bool>(true) << false;
        QTest::newRow("fails in time") << 1000 << true << std::optional<bool>() << true;
        QTest::newRow("ends late") << 5000 << false << std::optional<bool>(false) << false;
        QTest::newRow("fails late") << 5000 << true << std::optional<bool>(false) << false;
    }
    void firstToEndDecides()
    {
        QFETCH(int, endsAfterMs);
        QFETCH(bool, failing);
        QFETCH(std::optional<bool>, endedInTime);
        QFETCH(bool, threw);
        const auto clock = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
        KeyringGate gate;
        auto result = std::make_shared<WaitResult>();
        waitFor(endsWithin(gate.passed(), clock, kWaitLimit, "a test task"), result);
        QVERIFY(!result->endedInTime && !result->threw);

        const std::chrono::milliseconds endsAfter(endsAfterMs);
        if (endsAfter < kWaitLimit) {
            clock->advance(endsAfter);
            gate.open(failing);
        } else {
            clock->advance(kWaitLimit);
            QCOMPARE(result->endedInTime, std::optional<bool>(false));
            gate.open(failing);
        }
        QCOMPARE(result->endedInTime, endedInTime);
        QCOMPARE(result->threw, threw);
        clock->completeAll();
        QCOMPARE(result->endedInTime, endedInTime);
    }

    // The side that waits drops the wait before it ends (the page that signed in is gone).
    // QCoro never destroys a coroutine while it is suspended: the dropped wait runs on to its
    // end, which the first of the task and the time gives it, once; the second then finds the
    // race over, and a task failing late has its error logged. Under the sanitizers, a wait
    // never ended leaks its frame and one resumed twice reads a freed one.
    void waitDroppedBeforeItEnds_data()
    {
        QTest::addColumn<bool>("taskEndsFirst");
        QTest::newRow("the task ends, then the time") << true;
        QTest::newRow("the time ends, then the task") << false;
    }
    void waitDroppedBeforeItEnds()
    {
        QFETCH(bool, taskEndsFirst);
        const auto clock = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
        KeyringGate gate;
        {
            QCoro::Task<bool> wait = endsWithin(gate.passed(), clock, kWaitLimit, "a test task");
            QVERIFY(!wait.isReady());
        }
        if (taskEndsFirst) {
            gate.open(false);
            clock->completeAll();
        } else {
            clock->completeAll();
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^kelza: a test task ended late with "_qs));
            gate.open(true);
        }
        QCOMPARE(clock->pendingCount(), 0);
    }
};

KELZA_TEST_MAIN(TestBoundedWait)
#include "tst_bounded_wait.moc"
