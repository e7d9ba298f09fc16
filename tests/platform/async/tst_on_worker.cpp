#include "platform/async/on_worker.h"

#include "support/busy_pool.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace kelza;

namespace {

QCoro::Task<> keepOutcome(QCoro::Task<QList<int>> task, std::optional<QList<int>> &outcome, QThread *&resumedOn)
{
    outcome = co_await std::move(task);
    resumedOn = QThread::currentThread();
}

// Notes the thread its last copy was destroyed on.
struct NotesItsEnd
{
    std::shared_ptr<std::atomic<QThread *>> endedOn = std::make_shared<std::atomic<QThread *>>(nullptr);
    std::shared_ptr<int> copies = std::make_shared<int>(0);

    NotesItsEnd() = default;
    NotesItsEnd(const NotesItsEnd &) = default;
    NotesItsEnd(NotesItsEnd &&) = default;
    ~NotesItsEnd()
    {
        if (copies && copies.use_count() == 1)
            endedOn->store(QThread::currentThread());
    }
};

} // namespace

class TestOnWorker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void runsAwayFromTheCallerAndAnswersOnIt()
    {
        QThread *ranOn = nullptr;
        auto squares = onWorker([&ranOn, values = QList<int>{1, 2, 3}] {
            ranOn = QThread::currentThread();
            QList<int> result;
            for (const int value : values)
                result.append(value * value);
            return result;
        });
        std::optional<QList<int>> outcome;
        QThread *resumedOn = nullptr;
        test::awaitTask(keepOutcome(std::move(squares), outcome, resumedOn));
        QCOMPARE(outcome, QList<int>({1, 4, 9}));
        QVERIFY(ranOn && ranOn != QThread::currentThread());
        QCOMPARE(resumedOn, QThread::currentThread());
    }

    void anErrorIsThrownToTheCaller()
    {
        auto failing = onWorker([]() -> int { throw std::runtime_error("unreadable page"); });
        try {
            test::awaitTask(std::move(failing));
            QFAIL("the error was lost");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("unreadable page"));
        }
    }

    void waitsForAFreeWorkerWithoutRunningHere()
    {
        test::BusyPool busy;
        bool ran = false;
        auto marking = onWorker([&ran] {
            ran = true;
            return QList<int>{7};
        });
        std::optional<QList<int>> outcome;
        QThread *resumedOn = nullptr;
        auto keeping = keepOutcome(std::move(marking), outcome, resumedOn);
        QCoreApplication::processEvents();
        QVERIFY(!ran);
        QVERIFY(!outcome);
        busy.release();
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, QList<int>{7});
    }

    // A value let go on a worker is destroyed there; while still shared, it stays with its holder.
    void releasesOnAWorker()
    {
        NotesItsEnd held;
        const auto endedOn = held.endedOn;
        NotesItsEnd shared = held;
        releaseOnWorker(std::move(held));
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(endedOn->load(), nullptr);
        releaseOnWorker(std::move(shared));
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(endedOn->load() && endedOn->load() != QThread::currentThread());
    }
};

KELZA_TEST_GUILESS_MAIN(TestOnWorker)
#include "tst_on_worker.moc"
