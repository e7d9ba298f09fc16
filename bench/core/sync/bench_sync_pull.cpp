// Pulls 10,000 records of about 1 KB from the loopback server into the cache, as the
// sync service does, and prints records per second and the longest stall of the event
// loop during the pull (a 1 ms timer counts the loop's turns). Targets: the whole pull,
// parse included, under 1 s; no stall above 50 ms. The server runs on a thread of its
// own, as a real server runs outside the client: the event loop measured is the client's.

#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/sync/sync_service.h"
#include "platform/json/json_codec.h"
#include "platform/system/sleeper.h"
#include "support/in_memory_credential_store.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace kelza;

namespace {

constexpr int recordCount = 10000;

class AlwaysReachable final : public ReachabilityMonitor
{
public:
    ConnectionKinds currentKinds() const override { return {ConnectionKind::Ethernet}; }
};

// The records first..last as one page of `pageCount` pages.
QByteArray pageOfRecords(int first, int last, int page, int pageCount)
{
    boost::json::array data;
    const std::string filler(820, 'x');
    for (int i = first; i <= last; ++i) {
        data.push_back(boost::json::object{
            {"id", i},
            {"nom", "Équipe " + std::to_string(i)},
            {"ville", "Abidjan"},
            {"statut", 1},
            {"description", filler},
            {"created_at", "2026-01-01T08:00:00.000000Z"},
            {"updated_at", "2026-01-" + std::to_string(10 + i % 18) + "T08:00:00.000000Z"},
        });
    }
    return json::serializeJson(
        boost::json::object{{"current_page", page}, {"last_page", pageCount}, {"data", std::move(data)}});
}

QList<test::ScriptedResponse> pagesOf(int pageSize)
{
    QList<test::ScriptedResponse> pages;
    const int pageCount = recordCount / pageSize;
    for (int page = 1; page <= pageCount; ++page) {
        const int first = (page - 1) * pageSize + 1;
        pages.append(test::ScriptedResponse::json(200, pageOfRecords(first, first + pageSize - 1, page, pageCount)));
    }
    return pages;
}

// The loopback server on a thread of its own.
class ServerThread
{
public:
    ServerThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([this] { m_server = std::make_unique<test::LoopbackServer>(); });
    }
    ~ServerThread()
    {
        run([this] { m_server.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    QString apiBase() const { return m_server->url(QStringLiteral("/api")).toString(); }
    void serveTeams(const QList<test::ScriptedResponse> &pages)
    {
        run([this, &pages] { m_server->setRouteSequence("GET", QStringLiteral("/api/teams"), pages); });
    }

private:
    template<typename Job>
    void run(Job job)
    {
        QMetaObject::invokeMethod(&m_context, job, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    std::unique_ptr<test::LoopbackServer> m_server;
};

// Counts the event loop's turns and keeps the longest gap between two of them.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++m_ticks;
            m_longest = std::max(m_longest, m_sinceLast.restart());
        });
    }
    void start()
    {
        m_sinceLast.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 ticks() const { return m_ticks; }
    qint64 longestGapMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_ticks = 0;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    test::prepareTestEnvironment();

    ServerThread server;
    for (const int pageSize : {recordCount, 500}) {
        const QList<test::ScriptedResponse> pages = pagesOf(pageSize);
        std::printf("%d records in pages of %d (%.1f MiB per page)\n", recordCount, pageSize,
                    pages.first().body.size() / 1048576.0);
        for (int run = 1; run <= 3; ++run) {
            server.serveTeams(pages);
            test::TemporaryFolder folder;
            test::InMemoryCredentialStore credentials;
            credentials.setEntry(QStringLiteral("access_token"), QStringLiteral("jeton"));
            TimerSleeper sleeper;
            ApiClient api(credentials, sleeper, ApiClientOptions{server.apiBase()});
            AppDatabase db([path = folder.filePath("kelza_local.sqlite")] { return path; });
            test::awaitTask(db.pendingOps()); // opens the file outside the measure
            AlwaysReachable reachability;
            SyncService service(db, api, reachability);
            service.registerResource(SyncableResource{"team", "/teams"});

            StallMeter meter;
            QElapsedTimer elapsed;
            meter.start();
            elapsed.start();
            test::awaitTask(service.syncNow());
            const qint64 ms = elapsed.elapsed();
            meter.stop();

            const qsizetype cached = test::awaitTask(db.allOfType("team")).size();
            std::printf("  run %d: %lld records cached in %lld ms = %.0f records/s; event loop: %lld turns, "
                        "longest stall %lld ms\n",
                        run, qint64(cached), ms, cached * 1000.0 / std::max<qint64>(ms, 1), meter.ticks(),
                        meter.longestGapMs());
        }
    }
    return 0;
}
