#include "platform/storage/database_worker.h"
#include "support/test_main.h"

#include <QSemaphore>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QCoro/QCoroFuture>

#include <stdexcept>

using namespace kelza;

namespace {

struct JobFailure
{
    int code;
};

// Waits for a future while the event loop runs, as the UI thread does.
template<typename R>
R resultOf(QFuture<R> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000)) {
        throw std::runtime_error("the job did not finish");
    }
    if constexpr (!std::is_void_v<R>) {
        return future.result();
    } else {
        future.waitForFinished();
    }
}

} // namespace

class TestDatabaseWorker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void runsJobsInOrderOnOneOtherThread()
    {
        int openings = 0;
        DatabaseWorker worker([&openings](QSqlDatabase &db) {
            ++openings;
            db.setDatabaseName(QStringLiteral(":memory:"));
            if (!db.open()) {
                throw DatabaseError(db.lastError());
            }
        });

        QList<int> order;
        QList<QThread *> threads;
        bool alwaysOpen = true;
        QList<QFuture<void>> futures;
        for (int i = 0; i < 50; ++i) {
            futures << worker.submit<void>([&order, &threads, &alwaysOpen, i](QSqlDatabase &db) {
                alwaysOpen = alwaysOpen && db.isOpen();
                order << i;
                threads << QThread::currentThread();
            });
        }
        resultOf(futures.last());
        for (const auto &future : futures) {
            QVERIFY(future.isFinished());
        }

        QList<int> expected;
        for (int i = 0; i < 50; ++i) {
            expected << i;
        }
        QCOMPARE(order, expected);
        QCOMPARE(openings, 1);
        QVERIFY(alwaysOpen);
        QVERIFY(threads.first() != QThread::currentThread());
        QVERIFY(std::all_of(threads.cbegin(), threads.cend(), [&](QThread *t) { return t == threads.first(); }));
    }

    void returnsResultsAndRethrowsTheJobsOwnException()
    {
        DatabaseWorker worker(memoryOpener());
        auto value = worker.submit<int>([](QSqlDatabase &db) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT 6 * 7"));
            query.next();
            return query.value(0).toInt();
        });
        auto failing = worker.submit<int>([](QSqlDatabase &) -> int { throw JobFailure{7}; });

        QCOMPARE(resultOf(value), 42);
        QTRY_VERIFY(failing.isFinished());
        try {
            failing.result();
            QFAIL("the job's exception was not rethrown");
        } catch (const JobFailure &failure) {
            QCOMPARE(failure.code, 7);
        }
    }

    void coroutineResumesOnTheCallersThreadWithTheResult()
    {
        DatabaseWorker worker(memoryOpener());
        QThread *resumedOn = nullptr;
        int result = 0;
        auto task = [](DatabaseWorker &w, QThread *&thread, int &out) -> QCoro::Task<> {
            out = co_await w.submit<int>([](QSqlDatabase &) { return 5; });
            thread = QThread::currentThread();
        }(worker, resumedOn, result);
        QTRY_COMPARE(result, 5);
        QCOMPARE(resumedOn, QThread::currentThread());
    }

    void failedOpeningFailsThatJobAndIsRetried()
    {
        int attempts = 0;
        DatabaseWorker worker([&attempts](QSqlDatabase &db) {
            if (++attempts == 1) {
                throw DatabaseError(QStringLiteral("dossier introuvable"));
            }
            db.setDatabaseName(QStringLiteral(":memory:"));
            db.open();
        });
        auto first = worker.submit<bool>([](QSqlDatabase &) { return true; });
        auto second = worker.submit<bool>([](QSqlDatabase &db) { return db.isOpen(); });

        QVERIFY(resultOf(second));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, first.result());
        QCOMPARE(attempts, 2);
    }

    void closeLetsTheRunningJobFinishAndFailsTheWaitingOnes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w.sqlite"));
        bool closerRan = false;
        DatabaseWorker worker(
            [path](QSqlDatabase &db) {
                db.setDatabaseName(path);
                db.open();
            },
            [&closerRan] { closerRan = true; });
        QSemaphore started;
        // Runs until the worker is being closed.
        auto running = worker.submit<bool>([&worker, &started](QSqlDatabase &db) {
            started.release();
            while (!worker.isClosed()) {
                QThread::yieldCurrentThread();
            }
            return QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        });
        bool waitingRan = false;
        auto waiting = worker.submit<int>([&waitingRan](QSqlDatabase &) {
            waitingRan = true;
            return 1;
        });
        started.acquire();
        worker.close();

        QVERIFY(running.isFinished());
        QVERIFY(running.result());
        QVERIFY(waiting.isFinished());
        QVERIFY(!waitingRan);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, waiting.result());
        QVERIFY(closerRan);
        auto late = worker.submit<int>([](QSqlDatabase &) { return 1; });
        QVERIFY(late.isFinished());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, late.result());
        worker.close();
    }

private:
    static DatabaseWorker::Opener memoryOpener()
    {
        return [](QSqlDatabase &db) {
            db.setDatabaseName(QStringLiteral(":memory:"));
            db.open();
        };
    }
};

KELZA_TEST_GUILESS_MAIN(TestDatabaseWorker)
#include "tst_database_worker.moc"
