#include "core/database/database_fixture.h"
#include "core/sync/outbox_watch.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

qint64 queueOneWrite(AppDatabase &db)
{
    return awaitTask(db.enqueueOperation(QStringLiteral("/teams"), QStringLiteral("team"), QStringLiteral("local_1"),
                                         QStringLiteral("POST"), QStringLiteral("create"), QByteArray("{}")));
}

} // namespace

class TestOutboxWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    // Writes queued, then sent one by one: told once when each arrives; waiting until the last goes.
    void tellsQueuedAndSentWrites()
    {
        DatabaseFixture files;
        OutboxWatch watch(files.database());
        QSignalSpy queued(&watch, &OutboxWatch::queued);
        QSignalSpy waiting(&watch, &OutboxWatch::writesWaitingChanged);
        QTRY_COMPARE(watch.pendingCount(), 0);

        const qint64 first = queueOneWrite(files.database());
        QTRY_COMPARE(watch.pendingCount(), 1);
        const qint64 second = queueOneWrite(files.database());
        QTRY_COMPARE(watch.pendingCount(), 2);
        QCOMPARE(queued.size(), 2);
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.at(0).at(0).toBool(), true);

        // A failed replay keeps its row: nothing to tell.
        awaitTask(files.database().recordOperationFailure(first, QStringLiteral("Serveur injoignable")));
        awaitTask(files.database().removeOperation(first));
        QTRY_COMPARE(watch.pendingCount(), 1);
        awaitTask(files.database().removeOperation(second));
        QTRY_COMPARE(watch.pendingCount(), 0);
        QCOMPARE(queued.size(), 2);
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(waiting.at(1).at(0).toBool(), false);
    }

    // Writes left from an earlier run wait from the start, without saying they were just queued.
    void writesLeftFromAnEarlierRunWaitWithoutNotice()
    {
        DatabaseFixture files;
        queueOneWrite(files.database());
        OutboxWatch watch(files.database());
        QSignalSpy queued(&watch, &OutboxWatch::queued);
        QSignalSpy waiting(&watch, &OutboxWatch::writesWaitingChanged);
        QTRY_COMPARE(watch.pendingCount(), 1);
        QCOMPARE(queued.size(), 0);
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.at(0).at(0).toBool(), true);
    }
};

KELZA_TEST_GUILESS_MAIN(TestOutboxWatch)
#include "tst_outbox_watch.moc"
