#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/admin/data/plans_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

const char *savedPlan = R"({"id": 9, "nom": "Club", "prix": 5000, "description": null, "image": null,
    "statut": 1, "created_at": "2026-12-01T10:00:00Z", "updated_at": "2026-12-01T10:00:00Z"})";
const char *pictured = R"({"id": 9, "nom": "Club", "prix": 5000, "image": "plans/plan_9.png", "statut": 1})";

struct PlansFixture
{
    explicit PlansFixture(bool reachable = true)
        : api(reachable ? test::loopbackApiClient(server) : test::refusedApiClient())
        , repository(*api)
    {
        QFile file(folder.filePath(QStringLiteral("prepared.png")));
        if (file.open(QIODevice::WriteOnly))
            file.write("\x89PNG\r\n\x1a\nplan");
        picture = PickedFile{file.fileName(), QStringLiteral("maillot été.png")};
    }

    QStringList requestLines() const
    {
        QStringList lines;
        for (const auto &request : server.requests())
            lines.append(QString::fromLatin1(request.method) + u' ' + request.path);
        return lines;
    }

    test::TemporaryFolder folder;
    test::LoopbackServer server;
    std::shared_ptr<ApiClient> api;
    PlansRepository repository;
    PickedFile picture;
};

} // namespace

class TestPlansRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void fetchAll_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<int>("plans"); // -1: a reading error
        QTest::newRow("a bare list") << ScriptedResponse::json(200, QByteArray("[") + savedPlan + R"(,
            {"id": 10, "nom": "Gratuit", "prix": "0", "statut": 0}])")
                                     << 2;
        QTest::newRow("an empty list") << ScriptedResponse::json(200, "[]") << 0;
        QTest::newRow("an empty body") << ScriptedResponse::empty(200) << 0;
        QTest::newRow("a page") << ScriptedResponse::json(200, R"({"data": []})") << -1;
        QTest::newRow("an element not an object") << ScriptedResponse::json(200, "[3]") << -1;
        QTest::newRow("a plan without name") << ScriptedResponse::json(200, R"([{"id": 3}])") << -1;
    }

    void fetchAll()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(int, plans);
        PlansFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/plans"), answer);
        const auto outcome = test::runTask(fixture.repository.fetchAll());
        if (plans < 0) {
            QVERIFY(outcome.threw<json::JsonTypeError>());
            return;
        }
        QCOMPARE(outcome.get().size(), plans);
        if (plans == 2) {
            QCOMPARE(outcome.get().at(1).nom, QStringLiteral("Gratuit"));
            QCOMPARE(outcome.get().at(1).statut, 0);
        }
        QVERIFY(fixture.server.requests().first().queryMap().isEmpty());
    }

    void createSendsItsBodyThenThePicture_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("requests");
        const QStringList alone{"POST /api/plans"};
        const QStringList thenPicture{"POST /api/plans", "POST /api/plans/9/image"};
        QTest::newRow("without description or picture")
            << QString() << false << QByteArray(R"({"nom": "Club", "prix": 5000.5, "statut": 1})") << alone;
        QTest::newRow("with a description")
            << "Pour les clubs" << false
            << QByteArray(R"({"nom": "Club", "prix": 5000.5, "description": "Pour les clubs", "statut": 1})") << alone;
        QTest::newRow("with a picture") << QString() << true
                                        << QByteArray(R"({"nom": "Club", "prix": 5000.5, "statut": 1})") << thenPicture;
    }

    void createSendsItsBodyThenThePicture()
    {
        QFETCH(QString, description);
        QFETCH(bool, withPicture);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, requests);
        PlansFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/plans"), ScriptedResponse::json(201, savedPlan));
        fixture.server.setRoute("POST", QStringLiteral("/api/plans/9/image"), ScriptedResponse::json(200, pictured));
        const std::optional<PickedFile> picture = withPicture ? std::optional(fixture.picture) : std::nullopt;
        const Plan plan =
            test::awaitTask(fixture.repository.create(QStringLiteral("Club"), 5000.5, description, picture, 1));
        QCOMPARE(fixture.requestLines(), requests);
        QCOMPARE(fixture.server.requests().first().jsonBody(), json::parseJson(body));
        QCOMPARE(plan.id, 9);
        QCOMPARE(plan.image, withPicture ? std::optional<QString>("plans/plan_9.png") : std::nullopt);
        if (withPicture) {
            const QByteArray sent = fixture.server.requests().last().body;
            QVERIFY(sent.contains(QStringLiteral(R"(name="image"; filename="maillot été.png")").toUtf8()));
            QVERIFY(sent.contains("\x89PNG\r\n\x1a\nplan"));
        }
    }

    void updateSendsTheGivenValues_data()
    {
        QTest::addColumn<bool>("form");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("status alone") << false << QByteArray(R"({"statut": 0})");
        QTest::newRow("the form, empty description")
            << true << QByteArray(R"({"nom": "Club+", "prix": 7500.0, "description": "", "statut": 1})");
    }

    void updateSendsTheGivenValues()
    {
        QFETCH(bool, form);
        QFETCH(QByteArray, body);
        PlansFixture fixture;
        fixture.server.setRoute("PUT", QStringLiteral("/api/plans/9"), ScriptedResponse::json(200, savedPlan));
        const Plan plan = form
            ? test::awaitTask(fixture.repository.update(9, 1, QStringLiteral("Club+"), 7500.0, QString()))
            : test::awaitTask(fixture.repository.update(9, 0));
        QCOMPARE(plan.nom, QStringLiteral("Club"));
        QCOMPARE(fixture.requestLines(), QStringList{"PUT /api/plans/9"});
        QCOMPARE(fixture.server.requests().first().jsonBody(), json::parseJson(body));
    }

    void updateWithAPictureUploadsItAfterwards()
    {
        PlansFixture fixture;
        fixture.server.setRoute("PUT", QStringLiteral("/api/plans/9"), ScriptedResponse::json(200, savedPlan));
        fixture.server.setRoute("POST", QStringLiteral("/api/plans/9/image"), ScriptedResponse::json(200, pictured));
        const Plan plan =
            test::awaitTask(fixture.repository.update(9, 1, std::nullopt, std::nullopt, std::nullopt, fixture.picture));
        QCOMPARE(plan.image, QStringLiteral("plans/plan_9.png"));
        QCOMPARE(fixture.requestLines(), (QStringList{"PUT /api/plans/9", "POST /api/plans/9/image"}));
    }

    void aFailedUploadCarriesTheSavedPlan()
    {
        PlansFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/plans"), ScriptedResponse::json(201, savedPlan));
        fixture.server.setRoute("POST", QStringLiteral("/api/plans/9/image"),
                                ScriptedResponse::json(422, R"({"message": "Image refusée : PNG ou JPEG seulement.",
                                    "errors": {"image": ["Type refusé."]}})"));
        const auto outcome =
            test::runTask(fixture.repository.create(QStringLiteral("Club"), 5000, QString(), fixture.picture, 1));
        const std::optional<PlanPictureFailure> failure = outcome.errorAs<PlanPictureFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("Image refusée : PNG ou JPEG seulement."));
        QCOMPARE(failure->statusCode(), 422);
        QVERIFY(failure->errors());
        QCOMPARE(failure->savedPlan().id, 9);
        QCOMPARE(failure->savedPlan().createdAt, QStringLiteral("2026-12-01T10:00:00Z"));
        // Still a Failure for whoever catches failures.
        QVERIFY(outcome.threw<Failure>());
        // Only two requests: nothing is created again.
        QCOMPARE(fixture.server.requests().size(), 2);
    }

    void aFailedSaveUploadsNothing()
    {
        PlansFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/plans"),
                                ScriptedResponse::json(422, R"({"message": "Le nom est requis."})"));
        const auto outcome = test::runTask(fixture.repository.create(QString(), 5000, QString(), fixture.picture, 1));
        QVERIFY(outcome.threw<Failure>());
        QVERIFY(!outcome.threw<PlanPictureFailure>());
        QCOMPARE(fixture.server.requests().size(), 1);
    }

    void deleteSendsNoBody()
    {
        PlansFixture fixture;
        fixture.server.setRoute("DELETE", QStringLiteral("/api/plans/9"), ScriptedResponse::empty(204));
        test::awaitTask(fixture.repository.deletePlan(9));
        QCOMPARE(fixture.requestLines(), QStringList{"DELETE /api/plans/9"});
        QVERIFY(fixture.server.requests().first().body.isEmpty());
    }

    void unreachableServer()
    {
        PlansFixture fixture(false);
        const auto outcome = test::runTask(fixture.repository.fetchAll());
        QVERIFY(outcome.threw<Failure>());
        QCOMPARE(outcome.errorAs<Failure>()->statusCode(), std::nullopt);
    }
};

KELZA_TEST_MAIN(TestPlansRepository)
#include "tst_plans_repository.moc"
