#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/matches/data/matches_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/repository_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

QByteArray match12(int statut, const QByteArray &events = "[]")
{
    return R"({"id": 12, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20, "statut": )" +
        QByteArray::number(statut) + R"(, "game_events": )" + events + "}";
}

// The repository over a store in a temporary folder and a client of the loopback server
// (or of a closed port), with a clock set to a known instant.
struct MatchesRepositoryFixture : test::RepositoryFixture
{
    explicit MatchesRepositoryFixture(bool reachable = true)
        : RepositoryFixture(reachable)
        , repository(database, *api, &clock)
    { }

    void cache(const QByteArray &record)
    {
        RepositoryFixture::cache(QStringLiteral("match"), QStringLiteral("12"), record);
    }

    std::optional<CachedEntity> cached()
    {
        return RepositoryFixture::cached(QStringLiteral("match"), QStringLiteral("12"));
    }

    MatchesRepository repository;
};

} // namespace

class TestMatchesRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void startAndEndCacheTheBareAnswerUnderTheMatchId_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("start") << "start";
        QTest::newRow("end") << "end";
    }

    void startAndEndCacheTheBareAnswerUnderTheMatchId()
    {
        QFETCH(QString, operation);
        MatchesRepositoryFixture fixture;
        const QByteArray answer = match12(operation == u"start" ? 1 : 3);
        fixture.server.setRoute("POST", QStringLiteral("/api/matches/12/") + operation,
                                ScriptedResponse::json(200, answer));
        const MatchGame match =
            test::awaitTask(operation == u"start" ? fixture.repository.start(12) : fixture.repository.end(12));
        QCOMPARE(match.statut, operation == u"start" ? 1 : 3);
        const auto requests = fixture.requestsTo(QStringLiteral("/matches/12/") + operation);
        QCOMPARE(requests.size(), 1);
        QVERIFY(requests.first().body.isEmpty());
        const std::optional<CachedEntity> row = fixture.cached();
        QVERIFY(row);
        QCOMPARE(json::parseJson(row->data), json::parseJson(answer));
        QCOMPARE(row->updatedAt.toSecsSinceEpoch(), fixture.clock.now().toSecsSinceEpoch());
    }

    void anUnusableStartAnswerCachesNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("wrapped") << QByteArray(R"({"match": )" + match12(1) + "}");
        QTest::newRow("a list") << QByteArray("[]");
    }

    void anUnusableStartAnswerCachesNothing()
    {
        QFETCH(QByteArray, answer);
        MatchesRepositoryFixture fixture;
        fixture.cache(match12(0));
        fixture.server.setRoute("POST", QStringLiteral("/api/matches/12/start"),
                                answer.isEmpty() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, answer));
        const auto outcome = test::runTask(fixture.repository.start(12));
        QVERIFY(outcome.threw<json::JsonTypeError>());
        QCOMPARE(json::parseJson(fixture.cached()->data), json::parseJson(match12(0)));
    }

    void aLoggedEventRefetchesTheMatch()
    {
        MatchesRepositoryFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/matches/12/events"),
                                ScriptedResponse::json(201, R"({"id": 41})"));
        const QByteArray events = R"([{"id": 41, "id_match": 12, "id_equipe": 20, "id_utilisateur": 7,)"
                                  R"( "jeu": "Buts Marqués", "temps": "67:12"}])";
        fixture.server.setRoute("GET", QStringLiteral("/api/matches/12"),
                                ScriptedResponse::json(200, QByteArray(R"({"match": )") + match12(1, events) + "}"));
        const MatchGame match = test::awaitTask(
            fixture.repository.logEvent(12, QStringLiteral("Buts Marqués"), 7, 20, QStringLiteral("67:12")));
        QCOMPARE(match.awayGoals(), 1);
        QCOMPARE(json::serializeJson(fixture.requestsTo(QStringLiteral("/matches/12/events")).first().jsonBody()),
                 QByteArray(R"({"id_utilisateur":7,"id_equipe":20,"jeu":"Buts Marqués","temps":"67:12"})"));
        QCOMPARE(json::parseJson(fixture.cached()->data), json::parseJson(match12(1, events)));
    }

    void aCancelledEventRefetchesTheMatch_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("cancel") << false << QByteArray(R"({"statut":0})");
        QTest::newRow("restore") << true << QByteArray(R"({"statut":1})");
    }

    void aCancelledEventRefetchesTheMatch()
    {
        QFETCH(bool, valid);
        QFETCH(QByteArray, body);
        MatchesRepositoryFixture fixture;
        fixture.server.setRoute("PUT", QStringLiteral("/api/matches/12/events/40"), ScriptedResponse::empty(204));
        fixture.server.setRoute("GET", QStringLiteral("/api/matches/12"), ScriptedResponse::json(200, match12(1)));
        const MatchGame match = test::awaitTask(fixture.repository.setEventStatus(12, 40, valid));
        QCOMPARE(match.id, 12);
        QCOMPARE(json::serializeJson(fixture.requestsTo(QStringLiteral("/matches/12/events/40")).first().jsonBody()),
                 body);
        const QList<test::RecordedRequest> requests = fixture.server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(1).method, QByteArray("GET"));
        QCOMPARE(requests.at(1).path, QStringLiteral("/api/matches/12"));
        QVERIFY(fixture.cached());
    }

    void transportErrorsBecomeFailures()
    {
        MatchesRepositoryFixture fixture;
        fixture.cache(match12(0));
        fixture.server.setRoute("POST", QStringLiteral("/api/matches/12/start"),
                                ScriptedResponse::json(403, R"({"message": "Action non autorisée."})"));
        const auto started = test::runTask(fixture.repository.start(12));
        QCOMPARE(started.errorAs<Failure>()->message(), QStringLiteral("Action non autorisée."));
        QCOMPARE(started.errorAs<Failure>()->statusCode(), 403);

        // The event is stored but the refetch fails: the cache keeps its copy.
        fixture.server.setRoute("PUT", QStringLiteral("/api/matches/12/events/40"), ScriptedResponse::empty(204));
        fixture.server.setRoute("GET", QStringLiteral("/api/matches/12"),
                                ScriptedResponse::json(500, R"({"message": "Panne."})"));
        const auto changed = test::runTask(fixture.repository.setEventStatus(12, 40, false));
        QCOMPARE(changed.errorAs<Failure>()->message(), QStringLiteral("Panne."));
        QCOMPARE(json::parseJson(fixture.cached()->data), json::parseJson(match12(0)));
    }

    // Without the server the cached match is still read, and no write is queued: each
    // fails as a Failure and leaves the cache as it was.
    void offlineTheCacheIsReadAndWritesFail_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("start") << "start";
        QTest::newRow("end") << "end";
        QTest::newRow("log an event") << "log";
        QTest::newRow("cancel an event") << "cancel";
    }

    void offlineTheCacheIsReadAndWritesFail()
    {
        QFETCH(QString, operation);
        MatchesRepositoryFixture fixture(false);
        fixture.cache(match12(1));
        QCOMPARE(test::awaitTask(fixture.repository.findById(12))->statut, 1);
        QCOMPARE(test::awaitTask(fixture.repository.all()).size(), 1);

        auto write = [&] {
            if (operation == u"start")
                return fixture.repository.start(12);
            if (operation == u"end")
                return fixture.repository.end(12);
            if (operation == u"log")
                return fixture.repository.logEvent(12, QStringLiteral("Corners"), 7, 10, QStringLiteral("12:00"));
            return fixture.repository.setEventStatus(12, 40, false);
        };
        QVERIFY(test::runTask(write()).errorAs<Failure>());
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
        QCOMPARE(json::parseJson(fixture.cached()->data), json::parseJson(match12(1)));
    }

    void declaresTheMatchesResource()
    {
        const SyncableResource resource = MatchesRepository::syncResource();
        QCOMPARE(resource.entityType, QStringLiteral("match"));
        QCOMPARE(resource.endpoint, QStringLiteral("/matches"));
        QCOMPARE(resource.idKey, QStringLiteral("id"));
        QCOMPARE(resource.updatedAtKey, QStringLiteral("updated_at"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestMatchesRepository)
#include "tst_matches_repository.moc"
