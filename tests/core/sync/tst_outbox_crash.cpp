#include "core/database/app_database.h"
#include "core/database/database_fixture.h"
#include "platform/json/json_codec.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace kelza;
using kelza::test::LoopbackServer;
using kelza::test::RecordedRequest;
using kelza::test::ScriptedResponse;

namespace {

constexpr int operationCount = 6;
constexpr int interrupted = 3;

enum class KillPoint {
    // The operation has reached the server, which has not answered yet.
    awaitingAnswer,
    // The server has answered the operation; its row could not be removed yet.
    answeredNotRemoved,
};

qint64 operationNumber(const RecordedRequest &request)
{
    return request.jsonBody().as_object().at("n").as_int64();
}

// A drain in a child process against the loopback server.
class OutboxCrashChild
{
public:
    OutboxCrashChild(const QString &database, const LoopbackServer &server)
    {
        m_process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath("sync_drain_child"));
        m_process.setArguments({database, server.url("/api").toString()});
    }
    ~OutboxCrashChild()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    void start() { m_process.start(); }
    // SIGKILL: no destructor, no clean-up, as a crash or a power cut.
    void killNow()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool finished() const { return m_process.state() == QProcess::NotRunning; }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QByteArray output() { return m_process.readAllStandardOutput().trimmed(); }

private:
    QProcess m_process;
};

} // namespace

class TstOutboxCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void killedDrainLosesNothingAndResendsAtMostOnce_data()
    {
        QTest::addColumn<KillPoint>("killPoint");
        QTest::newRow("awaiting the answer") << KillPoint::awaitingAnswer;
        QTest::newRow("answered, not yet removed") << KillPoint::answeredNotRemoved;
    }

    void killedDrainLosesNothingAndResendsAtMostOnce()
    {
        QFETCH(KillPoint, killPoint);
        test::DatabaseFixture files;
        for (int n = 1; n <= operationCount; ++n) {
            const QByteArray payload = json::serializeJson(boost::json::object{{"n", n}});
            test::awaitTask(files.database().enqueueOperation(QStringLiteral("/ops/%1").arg(n), "team",
                                                              QString::number(n), "POST", "update", payload));
        }
        files.reopen();

        LoopbackServer server;
        for (int n = 1; n <= operationCount; ++n)
            server.setRoute("POST", QStringLiteral("/api/ops/%1").arg(n), ScriptedResponse::json(200, "{}"));

        auto child = std::make_unique<OutboxCrashChild>(files.path(), server);
        std::unique_ptr<test::RawFile> writer;
        const auto isInterrupted = [](const RecordedRequest &request) {
            return request.method == "POST" && operationNumber(request) == interrupted;
        };
        server.setRequestObserver([&](const RecordedRequest &request) {
            if (!isInterrupted(request))
                return;
            if (killPoint == KillPoint::awaitingAnswer) {
                child->killNow();
                return;
            }
            // Holding the write lock keeps the child from removing the row it is answered for.
            writer = std::make_unique<test::RawFile>(files.path());
            QVERIFY(writer->exec("BEGIN IMMEDIATE"));
        });
        server.setAnswerObserver([&](const RecordedRequest &request) {
            if (killPoint == KillPoint::answeredNotRemoved && isInterrupted(request)) {
                child->killNow();
                QVERIFY(writer->exec("ROLLBACK"));
                writer.reset();
            }
        });

        child->start();
        QTRY_VERIFY_WITH_TIMEOUT(child->finished(), 30000);
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);
        QCOMPARE(test::awaitTask(files.database().pendingOps()).size(), operationCount - interrupted + 1);
        files.reopen();

        server.setRequestObserver({});
        server.setAnswerObserver({});
        child = std::make_unique<OutboxCrashChild>(files.path(), server);
        child->start();
        QTRY_VERIFY_WITH_TIMEOUT(child->finished(), 30000);
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->output(), "idle");

        QList<qint64> sent;
        for (const RecordedRequest &request : server.requests())
            sent.append(operationNumber(request));
        // Every operation reached the server in creation order; only the interrupted one
        // was sent twice, once by each process.
        QCOMPARE(sent, (QList<qint64>{1, 2, 3, 3, 4, 5, 6}));
        QVERIFY(test::awaitTask(files.database().pendingOps()).isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TstOutboxCrash)
#include "tst_outbox_crash.moc"
