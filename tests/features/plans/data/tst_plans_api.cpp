/*
 * Runs PlansApi against a loopback server and checks what its plans() task yields or throws. Each
 * test scripts the answer to GET /api/plans, runs the task to its end and inspects the outcome.
 * Three endings are told apart: a list of plans, a JsonTypeError for a body of the wrong shape,
 * and a Failure when the server refuses or cannot be reached.
 */
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/plans/data/plans_api.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

class TestPlansApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void readsTheOfferedPlansInOrder_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QStringList>("names"); // {"!"}: a reading error
        // Ids 2 then 1 show that the server's order is kept, not sorted. A price given as text, an
        // unknown key and an empty object are all accepted.
        QTest::newRow("a bare list") << ScriptedResponse::json(200, R"([{"id": 2, "nom": "Club", "prix": 5000},
            {"id": 1, "nom": "Découverte", "prix": "0", "extra": true}, {}])")
                                     << QStringList{"Club", "Découverte", ""};
        QTest::newRow("an empty list") << ScriptedResponse::json(200, "[]") << QStringList();
        // A 200 without a body counts as a list of no plans, not as a reading error.
        QTest::newRow("an empty body") << ScriptedResponse::empty(200) << QStringList();
        // One wrong element rejects the whole list; the valid plan before it is not returned.
        QTest::newRow("an element not an object")
            << ScriptedResponse::json(200, R"([{"id": 1, "nom": "A"}, 3])") << QStringList{"!"};
        QTest::newRow("not a list") << ScriptedResponse::json(200, R"({"data": []})") << QStringList{"!"};
    }

    void readsTheOfferedPlansInOrder()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QStringList, names);
        test::LoopbackServer server;
        const std::shared_ptr<ApiClient> client = test::loopbackApiClient(server);
        PlansApi api(*client);
        server.setRoute("GET", QStringLiteral("/api/plans"), answer);
        const auto outcome = test::runTask(api.plans());
        // Exactly one request, so a repeated call would show here, for the rejected bodies too.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, QByteArray("GET"));
        if (names == QStringList{"!"}) {
            QVERIFY(outcome.threw<json::JsonTypeError>());
            // The server did answer 200, so a malformed body must not pass for a Failure, the type
            // the two tests below expect.
            QVERIFY(!outcome.threw<Failure>());
            return;
        }
        QStringList read;
        for (const PlanInfo &plan : outcome.get())
            read.append(plan.nom);
        QCOMPARE(read, names);
    }

    void serverRefusalIsAFailure()
    {
        test::LoopbackServer server;
        const std::shared_ptr<ApiClient> client = test::loopbackApiClient(server);
        PlansApi api(*client);
        server.setRoute("GET", QStringLiteral("/api/plans"),
                        ScriptedResponse::json(500, R"({"message": "Service indisponible."})"));
        const auto outcome = test::runTask(api.plans());
        QVERIFY(outcome.threw<Failure>());
        // The message comes from the body of the 500 answer, not from a generic text.
        QCOMPARE(outcome.errorAs<Failure>()->message(), QStringLiteral("Service indisponible."));
    }

    void unreachableServerIsAFailureWithoutStatus()
    {
        const std::shared_ptr<ApiClient> client = test::refusedApiClient();
        PlansApi api(*client);
        const auto outcome = test::runTask(api.plans());
        QVERIFY(outcome.threw<Failure>());
        // No response arrived, so there is no status to report; the code is absent rather than 0.
        QCOMPARE(outcome.errorAs<Failure>()->statusCode(), std::nullopt);
    }
};

KELZA_TEST_MAIN(TestPlansApi)
#include "tst_plans_api.moc"
