/*
 * Checks what survives when a writing process dies, and how strictly each kind of commit is
 * flushed. One test runs a separate writer program on the fixture's file, follows its progress
 * through its standard output, kills it, and then looks through AppDatabase for everything it had
 * reported. The other drives SqlSession directly and reads SQLite's synchronous level back after
 * each change of durability.
 */
#include "core/database/app_database.h"
#include "core/database/sql_session.h"
#include "database_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

class TestAppDatabaseDurability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void writesReportedDoneSurviveAKilledProcess()
    {
        DatabaseFixture fixture;
        QProcess writer;
        writer.start(QDir(QCoreApplication::applicationDirPath()).filePath("database_crash_writer"), {fixture.path()});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));

        // Pages of cache rows (committed without waiting for the disk) and queued writes
        // (synced) alternate.
        QList<qint64> queued;
        // Doubles as the number expected in the next "page" line, so a skipped or repeated page
        // fails at once.
        int pages = 0;
        // Output arrives in arbitrary chunks: a read may end in "queu" and the next begin with "ed
        // 7". The unfinished part waits here for its newline.
        QByteArray pending;
        while (queued.size() < 40) {
            QVERIFY2(writer.waitForReadyRead(30000), writer.readAllStandardError().constData());
            pending += writer.readAllStandardOutput();
            while (pending.contains('\n')) {
                const qsizetype end = pending.indexOf('\n');
                const QList<QByteArray> line = pending.left(end).split(' ');
                // The newline goes too; left in place, it would be read next as an empty line and
                // fail the size check.
                pending.remove(0, end + 1);
                QCOMPARE(line.size(), 2);
                if (line.first() == "page") {
                    QCOMPARE(line.last().toInt(), pages);
                    ++pages;
                } else {
                    QCOMPARE(line.first(), QByteArray("queued"));
                    queued << line.last().toLongLong();
                }
            }
        }
        writer.kill(); // SIGKILL, while it is writing the next ones
        QVERIFY(writer.waitForFinished());

        const QList<PendingOperation> ops = awaitTask(fixture.database().pendingOps());
        // The writer may have committed more than was read from it before the kill, so extra
        // operations are accepted, but missing ones are not.
        QVERIFY(ops.size() >= queued.size());
        for (qsizetype i = 0; i < queued.size(); ++i) {
            QCOMPARE(ops.at(i).id, queued.at(i));
            QCOMPARE(ops.at(i).localEntityId, std::optional<QString>(QStringLiteral("local_%1").arg(i)));
            QCOMPARE(ops.at(i).payload,
                     std::optional<QByteArray>(QStringLiteral("{\"nom\":\"Équipe %1\"}").arg(i).toUtf8()));
        }
        const int pageSize = 20;
        // Page n holds the ids from n * 20 to n * 20 + 19, so three reported pages mean ids 0 to
        // 59.
        for (int id = 0; id < pages * pageSize; ++id) {
            const std::optional<CachedEntity> row = awaitTask(fixture.database().findOne("match", QString::number(id)));
            QVERIFY2(row, qPrintable(QStringLiteral("row %1 of a page reported written is lost").arg(id)));
            QCOMPARE(row->data, QByteArray("{\"id\":") + QByteArray::number(id) + "}");
        }
        const std::optional<QDateTime> watermark = awaitTask(fixture.database().lastSyncedAt("match"));
        QVERIFY(watermark);
        // Three reported pages need at least 1700000002; a later value is fine, as a further page
        // may have been committed before the kill.
        QVERIFY(watermark->toSecsSinceEpoch() >= 1700000000 + pages - 1);
    }

    void outboxCommitsAreSyncedAndCacheCommitsAreNot()
    {
        TemporaryFolder folder;
        const QString name = QStringLiteral("durability");
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            database.setDatabaseName(folder.filePath(QStringLiteral("s.sqlite")));
            QVERIFY(database.open());
            SqlSession session(database);
            // The value is copied out before release() ends the query. -1 stands for no row and
            // matches neither level.
            const auto synchronous = [&session] {
                QSqlQuery &query = session.run(QStringLiteral("PRAGMA synchronous"));
                const int value = query.next() ? query.value(0).toInt() : -1;
                session.release();
                return value;
            };
            session.run(QStringLiteral("CREATE TABLE t (x INTEGER)"));
            constexpr int normal = 1;
            constexpr int full = 2;

            session.setDurability(Durability::Cache);
            session.transaction([&] { session.run(QStringLiteral("INSERT INTO t VALUES (1)")); });
            QCOMPARE(synchronous(), normal);
            session.setDurability(Durability::Outbox);
            session.transaction([&] { session.run(QStringLiteral("INSERT INTO t VALUES (2)")); });
            QCOMPARE(synchronous(), full);
            // No transaction follows this time: the level must be back to normal before any
            // further commit.
            session.setDurability(Durability::Cache);
            QCOMPARE(synchronous(), normal);
        }
        // The handle and the session ended with the block above; Qt warns when a connection is
        // removed while still in use.
        QSqlDatabase::removeDatabase(name);
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppDatabaseDurability)
#include "tst_app_database_durability.moc"
