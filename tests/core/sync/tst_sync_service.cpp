#include "core/database/database_fixture.h"
#include "core/database/iso_date_time.h"
#include "core/network/api_client.h"
#include "core/sync/sync_service.h"
#include "platform/http/interceptor.h"
#include "platform/json/json_codec.h"
#include "support/fake_reachability.h"
#include "support/in_memory_credential_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kelza;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;
using Statuses = QList<SyncStatus>;

namespace {

const QString token = QStringLiteral("jeton-secret-42");

// Turns every failure of a request to `path` into a connection error without a message.
class SilentConnectionError final : public http::Interceptor
{
public:
    explicit SilentConnectionError(QString path)
        : m_path(std::move(path))
    { }

    QCoro::Task<http::ErrorOutcome> onError(http::TransportError error) override
    {
        if (error.options().path != m_path)
            co_return error;
        co_return http::TransportError(http::TransportErrorKind::ConnectionError, error.options(), std::nullopt,
                                       std::nullopt);
    }

private:
    QString m_path;
};

std::shared_ptr<test::InMemoryCredentialStore> signedIn()
{
    auto credentials = std::make_shared<test::InMemoryCredentialStore>();
    credentials->setEntry(QStringLiteral("access_token"), token);
    return credentials;
}

// Every debug line written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines.append(message); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

struct SyncFixture
{
    SyncFixture()
        : credentials(signedIn())
        , api(test::loopbackApiClient(server, credentials))
        , service(files.database(), *api, reachability, {}, &clock)
    {
        subscription = service.statusStream().listen([this](const SyncStatus &status) { statuses.append(status); });
    }

    AppDatabase &db() { return files.database(); }
    void sync() { test::awaitTask(service.syncNow()); }

    void registerTeams(SyncableResource::NewItemsHook hook = {})
    {
        service.registerResource(SyncableResource{"team", "/teams", "id", "updated_at", &SyncableResource::laravelPage,
                                                  std::move(hook), "Équipes"});
    }
    void answerTeams(const QByteArray &body)
    {
        server.setRoute("GET", "/api/teams", ScriptedResponse::json(200, body));
    }

    qint64 queue(const QString &endpoint, const QString &method = "POST", const QString &operation = "update",
                 const QString &key = "1", std::optional<QByteArray> payload = QByteArray("{}"))
    {
        return test::awaitTask(db().enqueueOperation(endpoint, "team", key, method, operation, payload));
    }
    QList<PendingOperation> outbox() { return test::awaitTask(db().pendingOps()); }
    QList<CachedEntity> teams() { return test::awaitTask(db().allOfType("team")); }
    std::optional<CachedEntity> team(const QString &key) { return test::awaitTask(db().findOne("team", key)); }
    std::optional<QDateTime> watermark(const QString &type = "team")
    {
        return test::awaitTask(db().lastSyncedAt(type));
    }
    QString storedWatermarkText()
    {
        test::RawFile raw(files.path());
        return raw.value("SELECT value FROM sync_meta WHERE key = 'last_sync_team'").toString();
    }

    LoopbackServer server;
    std::shared_ptr<test::InMemoryCredentialStore> credentials;
    test::VirtualClock clock;
    test::FakeReachability reachability;
    test::DatabaseFixture files;
    std::shared_ptr<ApiClient> api;
    SyncService service;
    Statuses statuses;
    Subscription subscription;
};

boost::json::value parsedJson(const QByteArray &text)
{
    return json::parseJson(text);
}

QDateTime utc(const char *text)
{
    return *parseIsoDateTime(QString::fromLatin1(text));
}

} // namespace

class TstSyncService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // --- pull

    void firstPullStoresTheLatestChangeAndTheNextPullSendsIt()
    {
        SyncFixture f;
        f.registerTeams();
        f.answerTeams(R"({"data":[{"id":1,"updated_at":"2026-01-10T08:00:00.000000Z"},
                                  {"id":2,"updated_at":"2026-01-12T09:30:00.000000Z"},
                                  {"id":3,"updated_at":"2026-01-11T10:00:00.000000Z"}]})");

        f.sync();

        const QList<test::RecordedRequest> first = f.server.requestsTo("/api/teams");
        QCOMPARE(first.size(), 1);
        QVERIFY(first.first().query.isEmpty());
        QCOMPARE(f.teams().size(), 3);
        QCOMPARE(parsedJson(f.team("2")->data), parsedJson(R"({"id":2,"updated_at":"2026-01-12T09:30:00.000000Z"})"));
        QCOMPARE(f.team("2")->updatedAt, utc("2026-01-12T09:30:00Z"));
        QCOMPARE(f.watermark(), utc("2026-01-12T09:30:00Z"));
        QCOMPARE(f.statuses, (Statuses{SyncStatus::syncing, SyncStatus::idle}));

        f.sync();

        const QList<test::RecordedRequest> pulls = f.server.requestsTo("/api/teams");
        QCOMPARE(pulls.size(), 2);
        QCOMPARE(pulls.last().query.queryItemValue("updated_since", QUrl::FullyDecoded), f.storedWatermarkText());
        QCOMPARE(f.storedWatermarkText(), "2026-01-12T09:30:00.000Z");
    }

    void emptyFirstPageStoresTheEpochAndCallsNoHook_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty data") << QByteArray(R"({"data":[]})");
        QTest::newRow("data not a list") << QByteArray(R"({"data":{"id":1}})");
        QTest::newRow("no data") << QByteArray(R"({"message":"ok"})");
    }

    void emptyFirstPageStoresTheEpochAndCallsNoHook()
    {
        QFETCH(QByteArray, answer);
        SyncFixture f;
        int hookCalls = 0;
        f.registerTeams([&](const QList<boost::json::object> &) { ++hookCalls; });
        f.answerTeams(answer);

        f.sync();

        QCOMPARE(f.watermark(), QDateTime::fromMSecsSinceEpoch(0));
        QVERIFY(f.teams().isEmpty());
        QCOMPARE(hookCalls, 0);
        QCOMPARE(f.statuses.last(), SyncStatus::idle);
    }

    void itemsWithoutIdOrChangeTime()
    {
        SyncFixture f;
        f.registerTeams();
        f.answerTeams(R"({"data":[{"name":"sans id","updated_at":"2026-01-01T00:00:00Z"},{"id":"7"},
                                  {"id":8,"updated_at":"pas une date"}]})");

        f.sync();

        QVERIFY(f.team("null"));
        const QDateTime now = f.clock.now();
        QCOMPARE(f.team("7")->updatedAt, now);
        QCOMPARE(f.team("8")->updatedAt, now);
        QCOMPARE(f.watermark(), now);
    }

    void recordIsCachedUnderTheTextOfItsId_data()
    {
        QTest::addColumn<QByteArray>("id"); // the JSON of the member
        QTest::addColumn<QString>("key");
        QTest::newRow("integer") << QByteArray("42") << "42";
        QTest::newRow("negative") << QByteArray("-7") << "-7";
        QTest::newRow("beyond 64-bit signed") << QByteArray("18446744073709551615") << "18446744073709551615";
        QTest::newRow("text") << QByteArray(R"("équipe-α 7")") << QStringLiteral("équipe-α 7");
        QTest::newRow("empty text") << QByteArray(R"("")") << "";
        QTest::newRow("decimal") << QByteArray("1.5") << "1.5E0";
        QTest::newRow("boolean") << QByteArray("true") << "true";
        QTest::newRow("null") << QByteArray("null") << "null";
    }
    void recordIsCachedUnderTheTextOfItsId()
    {
        QFETCH(QByteArray, id);
        QFETCH(QString, key);
        SyncFixture f;
        f.registerTeams();
        f.answerTeams(R"({"data":[{"id":)" + id + R"(,"updated_at":"2026-01-10T08:00:00Z"}]})");

        f.sync();

        const QList<CachedEntity> teams = f.teams();
        QCOMPARE(teams.size(), 1);
        QCOMPARE(teams.first().entityId, key);
        QCOMPARE(f.team(key)->updatedAt, utc("2026-01-10T08:00:00Z"));
        // The same key through the text form of the store: the same row.
        test::awaitTask(f.db().upsertEntity("team", key, "{}", utc("2026-01-11T08:00:00Z")));
        QCOMPARE(f.teams().size(), 1);
    }

    void deletedMarkSurvivesAPull()
    {
        SyncFixture f;
        test::awaitTask(f.db().upsertEntity("team", "5", R"({"id":5})", f.clock.now()));
        test::awaitTask(f.db().markDeletedLocally("team", "5"));
        f.registerTeams();
        f.answerTeams(R"({"data":[{"id":5,"name":"revenu","updated_at":"2026-01-01T00:00:00Z"}]})");

        f.sync();

        QVERIFY(f.team("5")->deletedLocally);
        QCOMPARE(parsedJson(f.team("5")->data),
                 parsedJson(R"({"id":5,"name":"revenu","updated_at":"2026-01-01T00:00:00Z"})"));
        QVERIFY(f.teams().isEmpty());
    }

    void hookReceivesThePulledItemsInPageOrder()
    {
        SyncFixture f;
        QList<boost::json::object> told;
        f.registerTeams([&](const QList<boost::json::object> &items) { told = items; });
        f.answerTeams(R"({"data":[{"id":2,"titre":"b"},{"id":1,"titre":"a"}]})");

        f.sync();

        QCOMPARE(told.size(), 2);
        QCOMPARE(boost::json::value(told.at(0)), parsedJson(R"({"id":2,"titre":"b"})"));
        QCOMPARE(boost::json::value(told.at(1)), parsedJson(R"({"id":1,"titre":"a"})"));
    }

    void hookReceivesEveryItemOfPagesWrittenInParts_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::newRow("one write a page") << 500;
        QTest::newRow("one row more") << 501;
        QTest::newRow("three writes a page") << 1201;
    }

    // The rows of a page's first write are prepared as it is read; the items stay for the
    // later writes and for the hook.
    void hookReceivesEveryItemOfPagesWrittenInParts()
    {
        QFETCH(int, pageSize);
        SyncFixture f;
        QList<boost::json::object> told;
        f.registerTeams([&](const QList<boost::json::object> &items) { told = items; });
        QList<ScriptedResponse> pages;
        for (int page = 1; page <= 2; ++page) {
            boost::json::array data;
            for (int id = (page - 1) * pageSize + 1; id <= page * pageSize; ++id)
                data.push_back(
                    {{"id", id}, {"updated_at", id == pageSize ? "2026-02-01T00:00:00Z" : "2026-01-01T00:00:00Z"}});
            pages.append(ScriptedResponse::json(
                200, boost::json::value{{"current_page", page}, {"last_page", 2}, {"data", std::move(data)}}));
        }
        f.server.setRouteSequence("GET", "/api/teams", pages);

        f.sync();

        QCOMPARE(told.size(), 2 * pageSize);
        for (int i = 0; i < told.size(); ++i)
            QCOMPARE(told.at(i).at("id").as_int64(), i + 1);
        QCOMPARE(f.teams().size(), 2 * pageSize);
        QCOMPARE(f.watermark(), utc("2026-02-01T00:00:00Z"));
    }

    void failingHookDoesNotFailTheRun()
    {
        SyncFixture f;
        f.registerTeams([](const QList<boost::json::object> &) { throw std::runtime_error("hook"); });
        f.answerTeams(R"({"data":[{"id":1}]})");

        f.sync();

        QCOMPARE(f.statuses.last(), SyncStatus::idle);
        QVERIFY(f.watermark());
    }

    // A resource whose pull fails leaves the others going; the run ends in `error` naming
    // it, with its reason when there is one more precise than the generic text.
    void failingPullLeavesTheOtherPullsGoing_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("reason");
        QTest::newRow("element not an object")
            << ScriptedResponse::json(200, R"({"data":[{"id":1},2]})") << QStringLiteral("Équipes");
        QTest::newRow("answer not an object")
            << ScriptedResponse::json(200, "[1]")
            << QStringLiteral("Équipes (La réponse du serveur n'a pas la forme attendue)");
        QTest::newRow("server error") << ScriptedResponse::json(500, R"({"message":"panne"})")
                                      << QStringLiteral("Équipes (panne)");
    }

    void failingPullLeavesTheOtherPullsGoing()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, reason);
        SyncFixture f;
        f.registerTeams();
        f.service.registerResource(SyncableResource{"match", "/matches"});
        f.server.setRoute("GET", "/api/teams", answer);
        f.server.setRoute("GET", "/api/matches",
                          ScriptedResponse::json(200, R"({"data":[{"id":7,"updated_at":"2024-03-01T10:00:00Z"}]})"));

        f.sync();

        QCOMPARE(f.statuses, (Statuses{SyncStatus::syncing, SyncStatus::error}));
        QCOMPARE(f.service.failureReason(), reason);
        QVERIFY(f.teams().isEmpty());
        QCOMPARE(f.watermark(), std::nullopt);
        QCOMPARE(f.watermark("match"), utc("2024-03-01T10:00:00Z"));
        QVERIFY(test::awaitTask(f.db().findOne("match", "7")));
    }

    // A failed resource is pulled again on its own schedule (15 s, then twice the wait
    // before): the runs before are not held back by it and leave it alone, unless the user
    // asks for a retry; once it goes through, the run is idle again.
    void failedResourceIsRetriedOnItsOwnSchedule()
    {
        SyncFixture f;
        f.registerTeams();
        f.service.registerResource(SyncableResource{"match", "/matches"});
        f.server.setRoute("GET", "/api/teams", ScriptedResponse::json(500, R"({"message":"panne"})"));
        f.server.setRoute("GET", "/api/matches", ScriptedResponse::json(200, R"({"data":[]})"));
        f.sync();
        QCOMPARE(f.service.pullsRetryAt(), f.clock.now().addSecs(15));

        f.clock.advance(std::chrono::seconds(14));
        f.sync();
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 1);
        QCOMPARE(f.server.requestsTo("/api/matches").size(), 2);
        QCOMPARE(f.statuses.last(), SyncStatus::error);
        QCOMPARE(f.service.failureReason(), QStringLiteral("Équipes (panne)"));

        f.clock.advance(std::chrono::seconds(1));
        f.sync();
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 2);
        QCOMPARE(f.service.pullsRetryAt(), f.clock.now().addSecs(30));

        f.service.makeFailedPullsDue();
        f.answerTeams(R"({"data":[]})");
        f.sync();
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 3);
        QCOMPARE(f.statuses.last(), SyncStatus::idle);
        QCOMPARE(f.service.pullsRetryAt(), std::nullopt);
    }

    // An unreachable server fails every pull alike: the run ends at the first.
    void unreachableServerEndsThePulls()
    {
        SyncFixture f;
        f.registerTeams();
        f.service.registerResource(SyncableResource{"match", "/matches"});
        f.api->transport().addInterceptor(std::make_unique<SilentConnectionError>("/teams"));
        f.server.setRoute("GET", "/api/teams", ScriptedResponse::json(503, "{}"));

        f.sync();

        QCOMPARE(f.statuses.last(), SyncStatus::error);
        QCOMPARE(f.service.failureReason(), SyncService::unreachableReason);
        QVERIFY(f.server.requestsTo("/api/matches").isEmpty());
        QCOMPARE(f.service.pullsRetryAt(), std::nullopt);
    }

    void laterPagesAreCachedBeforeTheWatermarkMoves()
    {
        SyncFixture f;
        test::awaitTask(f.db().setLastSyncedAt("team", utc("2026-01-01T00:00:00Z")));
        f.registerTeams();
        f.server.setRouteSequence("GET", "/api/teams",
                                  {ScriptedResponse::json(200, R"({"current_page":1,"last_page":2,
                                             "data":[{"id":1,"updated_at":"2026-01-03T00:00:00Z"}]})"),
                                   ScriptedResponse::json(200, R"({"current_page":2,"last_page":2,
                                             "data":[{"id":2,"updated_at":"2026-01-02T00:00:00Z"}]})")});

        f.sync();

        const QList<test::RecordedRequest> pulls = f.server.requestsTo("/api/teams");
        QCOMPARE(pulls.size(), 2);
        QCOMPARE(pulls.at(0).query.queryItemValue("updated_since", QUrl::FullyDecoded), "2026-01-01T00:00:00.000Z");
        QVERIFY(!pulls.at(0).query.hasQueryItem("page"));
        QCOMPARE(pulls.at(1).query.queryItemValue("updated_since", QUrl::FullyDecoded), "2026-01-01T00:00:00.000Z");
        QCOMPARE(pulls.at(1).query.queryItemValue("page"), "2");
        QCOMPARE(f.teams().size(), 2);
        QCOMPARE(f.watermark(), utc("2026-01-03T00:00:00Z"));
    }

    void laterPageThatBringsNothingKeepsThePagesBeforeAndTheWatermark_data()
    {
        QTest::addColumn<ScriptedResponse>("secondPage");
        QTest::addColumn<SyncStatus>("status");
        QTest::newRow("server error") << ScriptedResponse::json(500, R"({"message":"panne"})") << SyncStatus::error;
        QTest::newRow("unreadable") << ScriptedResponse::json(200, R"({"data":[1]})") << SyncStatus::error;
        QTest::newRow("no body") << ScriptedResponse::empty(200) << SyncStatus::idle;
    }

    void laterPageThatBringsNothingKeepsThePagesBeforeAndTheWatermark()
    {
        QFETCH(ScriptedResponse, secondPage);
        QFETCH(SyncStatus, status);
        SyncFixture f;
        f.registerTeams();
        f.server.setRouteSequence("GET", "/api/teams",
                                  {ScriptedResponse::json(200, R"({"current_page":1,"last_page":3,
                                             "data":[{"id":1,"updated_at":"2026-01-03T00:00:00Z"}]})"),
                                   secondPage});

        f.sync();

        QCOMPARE(f.server.requestsTo("/api/teams").size(), 2);
        QCOMPARE(f.teams().size(), 1);
        QCOMPARE(f.watermark(), std::nullopt);
        QCOMPARE(f.statuses.last(), status);
    }

    void nextPageIsFetchedWhileThePageBeforeIsWrittenAndNoFurther()
    {
        SyncFixture f;
        f.registerTeams();
        QList<ScriptedResponse> pages;
        for (int page = 1; page <= 3; ++page) {
            pages.append(ScriptedResponse::json(
                200,
                QStringLiteral(
                    R"({"current_page":%1,"last_page":3,"data":[{"id":%1,"updated_at":"2026-01-0%1T00:00:00Z"}]})")
                    .arg(page)
                    .toUtf8()));
        }
        f.server.setRouteSequence("GET", "/api/teams", pages);
        f.outbox(); // the store's file is open and set up before it is locked
        // Another connection holds the write lock: the first page cannot be written until
        // the second is asked for.
        test::RawFile other(f.files.path());
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        bool locked = true;
        QMap<int, int> cachedWhenAsked;
        QList<bool> watermarkWhenAsked;
        f.server.setRequestObserver([&](const test::RecordedRequest &request) {
            const int page = request.query.queryItemValue("page").toInt();
            cachedWhenAsked.insert(page, other.value("SELECT COUNT(*) FROM cached_entities").toInt());
            watermarkWhenAsked.append(other.value("SELECT COUNT(*) FROM sync_meta").toInt() > 0);
            if (page == 2 && locked) {
                locked = !other.exec("ROLLBACK");
            }
        });

        f.sync();

        QCOMPARE(f.statuses.last(), SyncStatus::idle);
        QVERIFY(!locked);
        QCOMPARE(cachedWhenAsked.keys(), (QList<int>{0, 2, 3}));
        QCOMPARE(cachedWhenAsked.value(2), 0); // asked while the first page waited for the lock
        QVERIFY(cachedWhenAsked.value(3) >= 1); // the first page written before the third is asked
        QCOMPARE(watermarkWhenAsked, (QList<bool>{false, false, false}));
        QCOMPARE(f.teams().size(), 3);
        QCOMPARE(f.watermark(), utc("2026-01-03T00:00:00Z"));
    }

    void largePageIsCachedWholeWithTheLatestChangeTimeOfAllItsParts()
    {
        SyncFixture f;
        f.registerTeams();
        boost::json::array data;
        for (int id = 1; id <= 1201; ++id) // written in several transactions
            data.push_back({{"id", id}, {"updated_at", id == 2 ? "2026-02-01T00:00:00Z" : "2026-01-01T00:00:00Z"}});
        f.server.setRoute("GET", "/api/teams", ScriptedResponse::json(200, boost::json::value{{"data", data}}));

        f.sync();

        QCOMPARE(f.statuses.last(), SyncStatus::idle);
        QCOMPARE(f.teams().size(), 1201);
        QCOMPARE(f.watermark(), utc("2026-02-01T00:00:00Z"));
    }

    void pageThatIsNotTheOneAskedForEndsThePull()
    {
        SyncFixture f;
        f.registerTeams();
        f.answerTeams(R"({"current_page":1,"last_page":9,"data":[{"id":1,"updated_at":"2026-01-03T00:00:00Z"}]})");

        f.sync();

        QCOMPARE(f.server.requestsTo("/api/teams").size(), 2);
        QCOMPARE(f.watermark(), utc("2026-01-03T00:00:00Z"));
    }

    void resourcesArePulledInRegistrationOrder()
    {
        SyncFixture f;
        f.service.registerResource(SyncableResource{"notification", "/notifications"});
        f.registerTeams();
        f.service.registerResource(SyncableResource{"notification", "/notifications"});
        for (const char *path : {"/api/notifications", "/api/teams"})
            f.server.setRoute("GET", path, ScriptedResponse::json(200, R"({"data":[]})"));

        f.sync();

        QCOMPARE(f.service.resources().size(), 2);
        const QList<test::RecordedRequest> requests = f.server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).path, "/api/notifications");
        QCOMPARE(requests.at(1).path, "/api/teams");
    }

    // --- outbox

    void drainStopsAtAnOperationThatCannotBeDelivered()
    {
        SyncFixture f;
        f.api->transport().addInterceptor(std::make_unique<SilentConnectionError>("/b"));
        f.registerTeams();
        f.answerTeams(R"({"data":[]})");
        f.server.setRoute("POST", "/api/a", ScriptedResponse::json(200, "{}"));
        f.server.setRoute("POST", "/api/b", ScriptedResponse::dropped());
        f.server.setRoute("POST", "/api/c", ScriptedResponse::json(200, "{}"));
        f.queue("/a");
        const qint64 second = f.queue("/b");
        f.queue("/c");

        f.sync();

        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 2);
        QCOMPARE(outbox.at(0).id, second);
        QCOMPARE(outbox.at(0).lastError, std::optional<QString>("Erreur réseau"));
        QCOMPARE(outbox.at(0).retryCount, 0);
        QCOMPARE(outbox.at(1).endpoint, "/c");
        QCOMPARE(f.server.requestsTo("/api/a").size(), 1);
        QVERIFY(f.server.requestsTo("/api/c").isEmpty());
        QVERIFY(f.server.requestsTo("/api/teams").isEmpty());
        QCOMPARE(f.statuses, (Statuses{SyncStatus::syncing, SyncStatus::error}));
    }

    void replaySendsTheStoredRequest()
    {
        SyncFixture f;
        f.server.setRoute("PUT", "/api/teams/4", ScriptedResponse::json(200, "{}"));
        f.server.setRoute("DELETE", "/api/teams/5", ScriptedResponse::empty(204));
        f.queue("/teams/4", "PUT", "update", "4", QByteArray(R"({"nom":"Élan","n":7.0})"));
        f.queue("/teams/5", "DELETE", "delete", "5", std::nullopt);

        f.sync();

        const QList<test::RecordedRequest> requests = f.server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).body, QByteArray(R"({"nom":"Élan","n":7E0})"));
        QCOMPARE(requests.at(0).header("Authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(requests.at(1).method, "DELETE");
        QVERIFY(requests.at(1).body.isEmpty());
        QVERIFY(f.outbox().isEmpty());
    }

    void everyReplayOfARowSendsTheKeyItWasQueuedWith()
    {
        SyncFixture f;
        f.server.setRouteSequence("POST", "/api/a",
                                  {ScriptedResponse::dropped(), ScriptedResponse::json(500, R"({"message":"panne"})"),
                                   ScriptedResponse::json(201, R"({"id":1})")});
        f.server.setRoute("POST", "/api/b", ScriptedResponse::json(201, R"({"id":2})"));
        f.queue("/a", "POST", "create");
        f.queue("/b", "POST", "create");
        const QList<PendingOperation> queued = f.outbox();
        QCOMPARE(queued.size(), 2);

        f.sync(); // the first row is not delivered: it stays, the second waits behind it
        QCOMPARE(f.outbox().size(), 2);
        f.sync();

        QVERIFY(f.outbox().isEmpty());
        const QList<test::RecordedRequest> first = f.server.requestsTo("/api/a");
        QVERIFY(first.size() >= 3);
        QVERIFY(!queued.at(0).idempotencyKey.isEmpty());
        for (const test::RecordedRequest &request : first)
            QCOMPARE(request.header("Idempotency-Key"), queued.at(0).idempotencyKey.toLatin1());
        const QList<test::RecordedRequest> second = f.server.requestsTo("/api/b");
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.first().header("Idempotency-Key"), queued.at(1).idempotencyKey.toLatin1());
        QVERIFY(queued.at(0).idempotencyKey != queued.at(1).idempotencyKey);
    }

    void refusedOperationsAreDroppedOthersKept_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("422") << 422 << true;
        QTest::newRow("404") << 404 << true;
        QTest::newRow("401") << 401 << false;
        QTest::newRow("408") << 408 << false;
        QTest::newRow("429") << 429 << false;
        QTest::newRow("500") << 500 << false;
    }

    void refusedOperationsAreDroppedOthersKept()
    {
        QFETCH(int, status);
        QFETCH(bool, dropped);
        SyncFixture f;
        f.server.setRoute("POST", "/api/a", ScriptedResponse::json(status, R"({"message":"refus"})"));
        f.server.setRoute("POST", "/api/b", ScriptedResponse::json(200, "{}"));
        const qint64 first = f.queue("/a");
        f.queue("/b");
        const QSignalSpy delivered(&f.service, &SyncService::writesDelivered);

        f.sync();

        const QList<PendingOperation> outbox = f.outbox();
        // Only what the server took counts as delivered, never a write it refused.
        QCOMPARE(delivered.size(), dropped ? 1 : 0);
        if (dropped) {
            QCOMPARE(delivered.first().first().toInt(), 1);
            QVERIFY(outbox.isEmpty());
            QCOMPARE(f.statuses.last(), SyncStatus::idle);
        } else {
            QCOMPARE(outbox.size(), 2);
            QCOMPARE(outbox.first().id, first);
            QVERIFY(outbox.first().lastError && !outbox.first().lastError->isEmpty());
            QVERIFY(f.server.requestsTo("/api/b").isEmpty());
            QCOMPARE(f.statuses.last(), SyncStatus::error);
        }
    }

    void expiredSessionKeepsTheWholeOutbox()
    {
        SyncFixture f;
        f.server.setRoute("POST", "/api/a", ScriptedResponse::json(401, R"({"message":"Unauthenticated."})"));
        f.queue("/a");
        f.queue("/b");

        f.sync();
        f.sync();

        QCOMPARE(f.outbox().size(), 2);
        QCOMPARE(f.server.requestsTo("/api/a").size(), 1);
        QCOMPARE(f.api->token(), std::nullopt);
    }

    void noDrainWithoutAToken()
    {
        SyncFixture f;
        f.credentials->setEntry(QStringLiteral("access_token"), QString());
        const auto signedOut = test::loopbackApiClient(f.server, f.credentials);
        SyncService service(f.db(), *signedOut, f.reachability, {}, &f.clock);
        service.registerResource(SyncableResource{"team", "/teams"});
        f.answerTeams(R"({"data":[]})");
        f.queue("/a");

        test::awaitTask(service.syncNow());

        QCOMPARE(f.outbox().size(), 1);
        QVERIFY(f.server.requestsTo("/api/a").isEmpty());
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 1);
    }

    // An offline create replayed: the optimistic copy under its temporary key goes, and
    // the next pull brings the server's record: one record in the list.
    void replayedCreateLeavesOneRecord_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QByteArray>("pulled");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("accepted") << ScriptedResponse::json(201, R"({"id":50,"nom":"Nouvelle"})")
                                  << QByteArray(R"({"data":[{"id":50,"nom":"Nouvelle"}]})") << QStringList{"50", "9"};
        QTest::newRow("refused") << ScriptedResponse::json(422, R"({"message":"Nom pris"})")
                                 << QByteArray(R"({"data":[]})") << QStringList{"9"};
    }

    void replayedCreateLeavesOneRecord()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QByteArray, pulled);
        QFETCH(QStringList, remaining);
        SyncFixture f;
        f.registerTeams();
        f.server.setRoute("POST", "/api/teams", answer);
        f.answerTeams(pulled);
        test::awaitTask(f.db().upsertEntity("team", "local_1000", R"({"id":-1,"nom":"Nouvelle"})", f.clock.now()));
        test::awaitTask(f.db().upsertEntity("team", "9", R"({"id":9})", f.clock.now()));
        f.queue("/teams", "POST", "create", "local_1000");

        f.sync();

        QStringList keys;
        for (const CachedEntity &row : f.teams())
            keys.append(row.entityId);
        keys.sort();
        remaining.sort();
        QCOMPARE(keys, remaining);
        QVERIFY(f.outbox().isEmpty());
    }

    // --- runs

    void runWithoutNetworkSendsNothing()
    {
        SyncFixture f;
        f.registerTeams();
        f.queue("/a");
        f.reachability.setKinds({ConnectionKind::None});

        f.sync();

        QCOMPARE(f.statuses, (Statuses{SyncStatus::syncing, SyncStatus::offline}));
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(f.outbox().size(), 1);
    }

    // A sync asked for while a run is going on (a new session's first sync while the last
    // one's run ends) returns at once and is not lost: one more run follows, however many
    // were asked for meanwhile.
    void syncAskedDuringARunFollowsIt()
    {
        SyncFixture f;
        f.registerTeams();
        f.server.setRoute("GET", "/api/teams", ScriptedResponse::json(200, R"({"data":[]})"));
        auto running = std::make_shared<test::detail::TaskBox<void>>();
        test::detail::captureOutcome(f.service.syncNow(), running);
        QVERIFY(f.service.isRunning());

        const auto second = test::runTask(f.service.syncNow());
        f.service.startSync();

        QVERIFY(second.succeeded());
        QCOMPARE(f.statuses, Statuses{SyncStatus::syncing});
        QTRY_VERIFY(running->done);
        QTRY_COMPARE(f.statuses,
                     (Statuses{SyncStatus::syncing, SyncStatus::idle, SyncStatus::syncing, SyncStatus::idle}));
        QVERIFY(!f.service.isRunning());
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 2);
    }

    void reachabilityChangesStartRuns()
    {
        SyncFixture f;
        f.registerTeams();
        f.answerTeams(R"({"data":[]})");
        const ConnectionKinds wifi{ConnectionKind::Wifi};

        f.reachability.report(wifi);
        QTRY_VERIFY(!f.service.isRunning() && f.statuses.size() == 2);
        f.reachability.report(wifi);
        QCoreApplication::processEvents();
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 1);

        f.reachability.report({ConnectionKind::None});
        QCOMPARE(f.statuses.last(), SyncStatus::offline);
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 1);

        f.reachability.report({ConnectionKind::Ethernet});
        QTRY_COMPARE(f.server.requestsTo("/api/teams").size(), 2);
        QTRY_COMPARE(f.statuses.last(), SyncStatus::idle);
    }

    // A run that found the server unreachable says so; any later answer of the server
    // starts a run that sends the outbox at once, and a request that finds the server gone
    // between runs publishes the error, so that the shell retries.
    void serverThatAnswersAgainGetsTheOutboxAtOnce()
    {
        SyncFixture f;
        f.registerTeams();
        f.answerTeams(R"({"data":[]})");
        f.api->transport().addInterceptor(std::make_unique<SilentConnectionError>("/a"));
        f.api->transport().addInterceptor(std::make_unique<SilentConnectionError>("/b"));
        f.server.setRoute("POST", "/api/a", ScriptedResponse::json(503, "{}"));
        f.queue("/a");

        f.sync();
        QCOMPARE(f.statuses, (Statuses{SyncStatus::syncing, SyncStatus::error}));
        QCOMPARE(f.service.failureReason(), SyncService::unreachableReason);
        QVERIFY(f.api->isServerUnreachable());
        QCOMPARE(f.outbox().size(), 1);

        f.server.setRoute("POST", "/api/a", ScriptedResponse::json(201, R"({"id":1})"));
        f.server.setRoute("GET", "/api/ping", ScriptedResponse::json(200, "{}"));
        test::awaitTask(f.api->get(QStringLiteral("/ping")));
        QTRY_VERIFY(f.outbox().isEmpty());
        QTRY_COMPARE(f.statuses.last(), SyncStatus::idle);
        QCOMPARE(f.server.requestsTo("/api/a").size(), 2);
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 1);

        f.server.setRoute("GET", "/api/b", ScriptedResponse::json(503, "{}"));
        QVERIFY(test::runTask(f.api->get(QStringLiteral("/b"))).threw<http::TransportError>());
        QCOMPARE(f.statuses.last(), SyncStatus::error);
        QCOMPARE(f.service.failureReason(), SyncService::unreachableReason);
        QVERIFY(!f.service.isRunning());
        QCOMPARE(f.server.requestsTo("/api/teams").size(), 1);
    }

    // The service may go while its run waits (the application closing): the run stops at
    // its next step, pulls nothing and touches nothing of the service.
    void serviceDestroyedDuringARunStopsTheRun()
    {
        LoopbackServer server;
        test::FakeReachability reachability;
        test::DatabaseFixture files;
        const std::shared_ptr<ApiClient> api = test::loopbackApiClient(server, signedIn());
        auto service = std::make_unique<SyncService>(files.database(), *api, reachability);
        service->registerResource(
            SyncableResource{"team", "/teams", "id", "updated_at", &SyncableResource::laravelPage, {}});
        server.setRoute("POST", "/api/a", ScriptedResponse::json(201, R"({"id":1})"));
        server.setRoute("GET", "/api/teams", ScriptedResponse::json(200, R"({"data":[]})"));
        test::awaitTask(files.database().enqueueOperation("/a", "team", "1", "POST", "update", QByteArray("{}")));

        auto running = std::make_shared<test::detail::TaskBox<void>>();
        test::detail::captureOutcome(service->syncNow(), running);
        QVERIFY(!running->done);
        service.reset();

        QTRY_VERIFY(running->done);
        QVERIFY(running->outcome.succeeded());
        QVERIFY(server.requestsTo("/api/teams").isEmpty());
    }

    void failureIsLoggedWithoutSecrets()
    {
        SyncFixture f;
        f.registerTeams();
        f.server.setRoute("GET", "/api/teams", ScriptedResponse::json(500, R"({"message":"panne"})"));
        LogCapture log;

        f.sync();

        const QStringList lines = log.lines().filter("SyncService.syncNow failed: ");
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith("SyncService.syncNow failed: "));
        QVERIFY(!lines.first().contains(token));
        QVERIFY(!lines.first().contains("Authorization"));
    }

    // A page that cannot be read fails with the reader's own error, read on a worker
    // thread and thrown again in the run.
    void unreadablePageIsLoggedWithItsOwnError()
    {
        SyncFixture f;
        f.registerTeams();
        f.answerTeams(R"({"data":[{"id":1},2]})");
        LogCapture log;

        f.sync();

        const QStringList lines = log.lines().filter("SyncService.syncNow failed: ");
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains("JsonTypeError"), qPrintable(lines.first()));
    }

    void disposedServiceNoLongerListens()
    {
        SyncFixture f;
        f.registerTeams();
        f.answerTeams(R"({"data":[]})");

        f.service.dispose();
        f.reachability.report({ConnectionKind::Wifi});
        QCoreApplication::processEvents();

        QVERIFY(!f.service.isRunning());
        QVERIFY(f.statuses.isEmpty());
        QVERIFY(f.server.requests().isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TstSyncService)
#include "tst_sync_service.moc"
