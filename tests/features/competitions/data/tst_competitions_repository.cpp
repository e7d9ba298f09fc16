#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/competitions/data/competitions_repository.h"
#include "platform/json/json_codec.h"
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

const QByteArray cachedCompetition12 = R"({"id": 12, "id_utilisateur": 7, "nom": "Coupe du District",
    "statut": 1, "updated_at": "2026-12-01T10:00:00Z"})";

// The repository over a store in a temporary folder and a client of the loopback server
// (or of a closed port), with the competition 12 cached.
struct Fixture : test::RepositoryFixture
{
    explicit Fixture(bool reachable = true)
        : RepositoryFixture(reachable)
        , repository(database, *api, &clock)
    {
        RepositoryFixture::cache(QStringLiteral("competition"), QStringLiteral("12"), cachedCompetition12);
    }

    std::optional<CachedEntity> cached(const QString &key)
    {
        return RepositoryFixture::cached(QStringLiteral("competition"), key);
    }

    CompetitionsRepository repository;
};

} // namespace

class TestCompetitionsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void detailIsUnwrappedAndCached()
    {
        Fixture fixture;
        fixture.server.setRoute(
            "GET", QStringLiteral("/api/competitions/30"),
            ScriptedResponse::json(200, R"({"competition": {"id": 30, "id_utilisateur": 2, "nom": "Tournoi"}})"));
        const Competition competition = test::awaitTask(fixture.repository.fetchDetail(30));
        QCOMPARE(competition.nom, QStringLiteral("Tournoi"));
        QCOMPARE(json::parseJson(fixture.cached(QStringLiteral("30"))->data).at("nom"), "Tournoi");
        QCOMPARE(test::awaitTask(fixture.repository.findById(30))->idUtilisateur, 2);
    }

    void detailErrorsAreNotConverted()
    {
        Fixture fixture(false);
        QVERIFY(test::runTask(fixture.repository.fetchDetail(12)).threw<http::TransportError>());
    }

    void onlineDeleteMarksTheRowDeleted()
    {
        Fixture fixture;
        fixture.server.setRoute("DELETE", QStringLiteral("/api/competitions/12"),
                                ScriptedResponse::json(200, R"({"message": "Compétition supprimée."})"));
        test::awaitTask(fixture.repository.deleteCompetition(12));
        QCOMPARE(fixture.server.requestsTo(QStringLiteral("/api/competitions/12")).size(), 1);
        QVERIFY(fixture.cached(QStringLiteral("12"))->deletedLocally);
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
        QVERIFY(test::awaitTask(fixture.repository.all()).isEmpty());
    }

    void offlineDeleteIsQueuedWithItsRowMarkedDeleted()
    {
        Fixture fixture(false);
        test::awaitTask(fixture.repository.deleteCompetition(12));
        QVERIFY(fixture.cached(QStringLiteral("12"))->deletedLocally);
        const QList<PendingOperation> queued = test::awaitTask(fixture.database.pendingOps());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().localEntityId, QStringLiteral("12"));
        QCOMPARE(queued.first().entityType, QStringLiteral("competition"));
        QCOMPARE(queued.first().method, QStringLiteral("DELETE"));
        QCOMPARE(queued.first().operation, QStringLiteral("delete"));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/competitions/12"));
        QCOMPARE(queued.first().payload, std::nullopt);
    }

    // The server's refusal reaches the caller as a Failure with its message and status;
    // nothing is queued and the row stays.
    void refusedDeleteGivesTheServersFailure()
    {
        Fixture fixture;
        fixture.server.setRoute(
            "DELETE", QStringLiteral("/api/competitions/12"),
            ScriptedResponse::json(403, R"({"message": "Suppression réservée à son organisateur."})"));
        const auto outcome = test::runTask(fixture.repository.deleteCompetition(12));
        const std::optional<Failure> failure = outcome.errorAs<Failure>();
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("Suppression réservée à son organisateur."));
        QCOMPARE(failure->statusCode(), 403);
        QVERIFY(!fixture.cached(QStringLiteral("12"))->deletedLocally);
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }
};

KELZA_TEST_MAIN(TestCompetitionsRepository)
#include "tst_competitions_repository.moc"
