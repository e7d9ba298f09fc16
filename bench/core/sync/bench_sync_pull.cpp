// Pulls 10,000 records of about 1 KB from the loopback server into the cache, as the
// sync service does, and prints records per second, the longest stall of the event loop
// during the pull (a 1 ms timer counts the loop's turns) and the ratio to a baseline
// measured in the same run: the same page texts parsed with Boost.JSON and their records
// inserted with one sqlite3 prepared statement in one transaction (WAL, synchronous
// NORMAL), on one thread. Targets: ratio at least 0.8; no stall above 50 ms. The server
// runs on a thread of its own, as a real server runs outside the client: the event loop
// measured is the client's. Beside the ratio of the times, the ratio of the processor
// times (the client's threads, the server's left out) is printed, steadier on a machine
// that other work shares. An argument gives the number of runs (9 by default; 1 for a
// profile of one pull).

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
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/serializer.hpp>

#include <pthread.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace kelza;

namespace {

constexpr int recordCount = 10000;
constexpr int defaultRunCount = 9;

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
        run([this] {
            m_server = std::make_unique<test::LoopbackServer>();
            pthread_getcpuclockid(pthread_self(), &m_cpuClock);
        });
    }
    ~ServerThread()
    {
        run([this] { m_server.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    QString apiBase() const { return m_server->url(QStringLiteral("/api")).toString(); }
    // The processor time of the server's thread.
    clockid_t cpuClock() const { return m_cpuClock; }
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
    clockid_t m_cpuClock = CLOCK_PROCESS_CPUTIME_ID;
};

double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Milliseconds of wall time and of processor time.
struct Times
{
    double wall = 0;
    double cpu = 0;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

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

// The seconds since the epoch of a UTC time written "2026-01-10T08:00:00.000000Z"; the
// current time when the member is missing or does not start that way.
sqlite3_int64 utcSeconds(const boost::json::value *member)
{
    const boost::json::string *text = member ? member->if_string() : nullptr;
    int fields[6] = {};
    const char *at = text ? text->data() : nullptr;
    const char *const end = text ? text->data() + text->size() : nullptr;
    const char separators[6] = {'-', '-', 'T', ':', ':', '\0'};
    for (int i = 0; at && i < 6; ++i) {
        const auto [next, error] = std::from_chars(at, end, fields[i]);
        const bool separated = separators[i] == '\0' || (next != end && *next == separators[i]);
        at = error == std::errc() && separated ? next + (separators[i] != '\0') : nullptr;
    }
    if (!at)
        return std::time(nullptr);
    // Days from the civil date (proleptic Gregorian calendar).
    const int year = fields[0] - (fields[1] <= 2);
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (fields[1] + (fields[1] > 2 ? -3 : 9)) + 2) / 5 + fields[2] - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const sqlite3_int64 days = sqlite3_int64(era) * 146097 + dayOfEra - 719468;
    return days * 86400 + fields[3] * 3600 + fields[4] * 60 + fields[5];
}

void check(int code, sqlite3 *db)
{
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The baseline: every page parsed, each record's id, text and change time written with
// one statement prepared once, values bound in place, all in one transaction, on this
// thread. The file is opened and its table made before the clock starts, as the store's
// is. Gives the milliseconds.
Times baselineTimes(const QList<test::ScriptedResponse> &pages, const QString &file)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db,
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                       "CREATE TABLE cached_entities (entity_type TEXT NOT NULL, entity_id TEXT NOT NULL, "
                       "data TEXT NOT NULL, updated_at INTEGER NOT NULL, dirty INTEGER NOT NULL DEFAULT 0, "
                       "deleted_locally INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (entity_type, entity_id))",
                       nullptr, nullptr, nullptr),
          db);

    QElapsedTimer elapsed;
    elapsed.start();
    const double cpuStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO cached_entities (entity_type, entity_id, data, updated_at) "
                             "VALUES ('team', ?1, ?2, ?3) ON CONFLICT (entity_type, entity_id) "
                             "DO UPDATE SET data = excluded.data, updated_at = excluded.updated_at",
                             -1, &insert, nullptr),
          db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    boost::json::serializer serializer;
    std::vector<char> buffer(16384);
    std::string longText;
    for (const test::ScriptedResponse &page : pages) {
        const boost::json::value answer =
            boost::json::parse(boost::json::string_view(page.body.constData(), std::size_t(page.body.size())));
        for (const boost::json::value &item : answer.at("data").as_array()) {
            const boost::json::object &record = item.as_object();
            char id[24];
            const char *idEnd = std::to_chars(id, id + sizeof id, record.at("id").to_number<std::int64_t>()).ptr;
            serializer.reset(&record);
            std::string_view text = serializer.read(buffer.data(), buffer.size());
            if (!serializer.done()) {
                longText.assign(text);
                while (!serializer.done())
                    longText.append(serializer.read(buffer.data(), buffer.size()));
                text = longText;
            }
            sqlite3_bind_text(insert, 1, id, int(idEnd - id), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, text.data(), int(text.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 3, utcSeconds(record.if_contains("updated_at")));
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(insert);
    const Times times{elapsed.nsecsElapsed() / 1e6, cpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart};
    sqlite3_close(db);
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    test::prepareTestEnvironment();
    const int runCount = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : defaultRunCount;

    ServerThread server;
    for (const int pageSize : {recordCount, 500}) {
        const QList<test::ScriptedResponse> pages = pagesOf(pageSize);
        std::printf("%d records in pages of %d (%.1f MiB per page)\n", recordCount, pageSize,
                    pages.first().body.size() / 1048576.0);
        QList<double> ratios;
        QList<double> cpuRatios;
        for (int run = 1; run <= runCount; ++run) {
            test::TemporaryFolder folder;
            const Times baseline = baselineTimes(pages, folder.filePath("baseline.sqlite"));

            server.serveTeams(pages);
            auto credentials = std::make_shared<test::InMemoryCredentialStore>();
            credentials->setEntry(QStringLiteral("access_token"), QStringLiteral("jeton"));
            auto sleeper = std::make_shared<TimerSleeper>();
            ApiClient api(credentials, sleeper, ApiClientOptions{server.apiBase()});
            AppDatabase db([path = folder.filePath("kelza_local.sqlite")] { return path; });
            test::awaitTask(db.pendingOps()); // opens the file outside the measure
            AlwaysReachable reachability;
            SyncService service(db, api, reachability, {SyncableResource{"team", "/teams"}});

            StallMeter meter;
            QElapsedTimer elapsed;
            meter.start();
            elapsed.start();
            const double processStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
            const double serverStart = cpuMs(server.cpuClock());
            test::awaitTask(service.syncNow());
            const Times pull{elapsed.nsecsElapsed() / 1e6,
                             cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart - (cpuMs(server.cpuClock()) - serverStart)};
            meter.stop();

            const qsizetype cached = test::awaitTask(db.allOfType("team")).size();
            ratios.append(baseline.wall / pull.wall);
            cpuRatios.append(baseline.cpu / pull.cpu);
            std::printf("  run %d: %lld records cached in %.0f ms (CPU %.0f ms) = %.0f records/s; baseline %.0f ms "
                        "(CPU %.0f ms) = %.0f records/s; ratio %.2f (CPU %.2f); event loop: %lld turns, longest "
                        "stall %lld ms\n",
                        run, qint64(cached), pull.wall, pull.cpu, cached * 1000.0 / pull.wall, baseline.wall,
                        baseline.cpu, recordCount * 1000.0 / baseline.wall, baseline.wall / pull.wall,
                        baseline.cpu / pull.cpu, meter.ticks(), meter.longestGapMs());
        }
        std::printf("  median ratio to the baseline: %.2f (CPU %.2f)\n", median(ratios), median(cpuRatios));
    }
    return 0;
}
