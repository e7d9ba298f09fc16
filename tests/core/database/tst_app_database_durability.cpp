#include "core/database/app_database.h"
#include "database_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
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

        QList<qint64> reported;
        QByteArray pending;
        while (reported.size() < 40) {
            QVERIFY2(writer.waitForReadyRead(30000), writer.readAllStandardError().constData());
            pending += writer.readAllStandardOutput();
            while (pending.contains('\n')) {
                const qsizetype end = pending.indexOf('\n');
                reported << pending.left(end).toLongLong();
                pending.remove(0, end + 1);
            }
        }
        writer.kill(); // SIGKILL, while it is writing the next ones
        QVERIFY(writer.waitForFinished());

        const QList<PendingOperation> ops = awaitTask(fixture.database().pendingOps());
        QVERIFY(ops.size() >= reported.size());
        for (qsizetype i = 0; i < reported.size(); ++i) {
            QCOMPARE(ops.at(i).id, reported.at(i));
            QCOMPARE(ops.at(i).localEntityId, std::optional<QString>(QStringLiteral("local_%1").arg(i)));
            QCOMPARE(ops.at(i).payload,
                     std::optional<QByteArray>(QStringLiteral("{\"nom\":\"Équipe %1\"}").arg(i).toUtf8()));
        }
    }
};

QTEST_GUILESS_MAIN(TestAppDatabaseDurability)
#include "tst_app_database_durability.moc"
