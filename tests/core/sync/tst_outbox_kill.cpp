// Drains outboxes of many offline creates in a child process against the local platform
// server, killing the child (SIGKILL) at random points of the drain, many times over:
// every create reaches the server once, in the order it was made.

#include "core/database/app_database.h"
#include "core/database/database_fixture.h"
#include "core/network/api_client.h"
#include "dev_server.h"
#include "platform/json/json_codec.h"
#include "support/event_woken_wait.h"
#include "support/in_memory_credential_store.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

using namespace kelza;

namespace {

constexpr int trialCount = 8;
constexpr int createsPerTrial = 40;
constexpr int killsPerTrial = 4;
constexpr int childTimeoutMs = 60000;

const QString adminEmail = QStringLiteral("admin@kelza.test");
const QString adminPassword = QStringLiteral("Admin-2026");

// The drain of one store file, in a child process.
class Child
{
public:
    Child(const QString &database, const QString &apiBase, const QString &token)
    {
        m_process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath("sync_drain_child"));
        m_process.setArguments({database, apiBase, token});
        m_process.start();
    }
    ~Child() { kill(); }

    // SIGKILL: no destructor, no clean-up, as a crash or a power cut.
    void kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    bool endedIdle()
    {
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0 &&
            m_process.readAllStandardOutput().trimmed() == "idle";
    }

private:
    QProcess m_process;
};

QString teamName(int trial, int n)
{
    return QStringLiteral("Équipe tuée %1-%2").arg(trial).arg(n, 3, 10, QLatin1Char('0'));
}

} // namespace

class TstOutboxKill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        devserver::DevServer::Options options;
        options.console = [](const QString &) {};
        // The drains are tested here, not the rate of writes: every create of the run fits in it.
        options.writeLimit = {trialCount * createsPerTrial, 60};
        m_server = std::make_unique<devserver::DevServer>(options);
        QVERIFY2(m_server->start(QHostAddress::LocalHost, 0), qPrintable(m_server->errorString()));
        m_apiBase = QStringLiteral("http://127.0.0.1:%1/api").arg(m_server->port());

        auto credentials = std::make_shared<test::InMemoryCredentialStore>();
        auto sleeper = std::make_shared<test::VirtualSleeper>();
        ApiClient api(credentials, sleeper, ApiClientOptions{m_apiBase});
        const auto answer = test::awaitTask(
            api.post<boost::json::object>(QStringLiteral("/auth/login"),
                                          boost::json::object{{"EmailOuTelephone", adminEmail.toStdString()},
                                                              {"pass", adminPassword.toStdString()}}));
        QVERIFY(answer.data);
        m_token = QString::fromStdString(std::string(answer.data->at("token").as_string()));
    }

    void cleanupTestCase() { m_server.reset(); }

    void killedDrainsApplyEveryCreateOnceInOrder()
    {
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator random(seed);
        int kills = 0;
        int replaysAnsweredFromTheKeptAnswer = 0;

        for (int trial = 1; trial <= trialCount; ++trial) {
            test::DatabaseFixture files;
            for (int n = 1; n <= createsPerTrial; ++n) {
                const QByteArray payload =
                    json::serializeJson(boost::json::object{{"nom", teamName(trial, n).toStdString()}});
                test::awaitTask(files.database().enqueueOperation(QStringLiteral("/teams"), QStringLiteral("team"),
                                                                  QStringLiteral("local_%1").arg(n), "POST",
                                                                  QStringLiteral("create"), payload));
            }
            files.reopen();
            m_server->resetSwitches(); // and its request log

            // Each child is killed once the server has seen a random number of further
            // creates, a random moment later; the last one drains what is left.
            for (int kill = 1; kill <= killsPerTrial; ++kill) {
                Child child(files.path(), m_apiBase, m_token);
                const qsizetype target = m_server->requestLog().count(QStringLiteral("POST /teams")) +
                    qsizetype(random.bounded(1, createsPerTrial / killsPerTrial));
                QVERIFY(test::waitWokenFor(
                    [&] {
                        return !child.running() ||
                            m_server->requestLog().count(QStringLiteral("POST /teams")) >= target;
                    },
                    childTimeoutMs));
                if (!child.running())
                    break;
                QTest::qWait(int(random.bounded(0, 3)));
                child.kill();
                ++kills;
            }
            Child last(files.path(), m_apiBase, m_token);
            QVERIFY(test::waitWokenFor([&last] { return !last.running(); }, childTimeoutMs));
            QVERIFY(last.endedIdle());
            QVERIFY(test::awaitTask(files.database().pendingOps()).isEmpty());

            // Every create of the trial is on the server once, in the order it was made.
            QList<qint64> ids;
            for (int n = 1; n <= createsPerTrial; ++n) {
                QList<qint64> named;
                for (const QJsonObject &team : m_server->store().all(QStringLiteral("teams"))) {
                    if (team.value(QStringLiteral("nom")).toString() == teamName(trial, n))
                        named.append(team.value(QStringLiteral("id")).toInteger());
                }
                QVERIFY2(!named.isEmpty(), qPrintable(teamName(trial, n) + " lost"));
                QVERIFY2(named.size() == 1, qPrintable(teamName(trial, n) + " applied twice"));
                ids.append(named.first());
            }
            QVERIFY(std::is_sorted(ids.begin(), ids.end()));
            replaysAnsweredFromTheKeptAnswer +=
                int(m_server->requestLog().count(QStringLiteral("POST /teams")) - createsPerTrial);
        }
        qInfo("%d trials of %d creates, %d kills, %d replays answered from the kept answer", trialCount,
              createsPerTrial, kills, replaysAnsweredFromTheKeptAnswer);
    }

private:
    std::unique_ptr<devserver::DevServer> m_server;
    QString m_apiBase;
    QString m_token;
};

KELZA_TEST_GUILESS_MAIN(TstOutboxKill)
#include "tst_outbox_kill.moc"
