/*
 * Checks how PropositionsRepository turns HTTP answers into Proposition values or errors, and
 * which body it sends when a proposal is answered. Each test builds its own RepositoryFixture,
 * scripts a route on the loopback server and only then runs the repository's task. runTask keeps
 * the outcome, so that a value or an error can be examined, while awaitTask hands over the value
 * directly. Scripting the same method and path again replaces the earlier answer.
 */
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/propositions/data/propositions_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

struct RepositoryFixture
{
    RepositoryFixture()
        : api(test::loopbackApiClient(server))
        , repository(*api)
    { }

    // The list read from an answer whose "data" holds `elements`.
    test::TaskOutcome<QList<Proposition>> listOf(const QByteArray &elements)
    {
        // `elements` is raw JSON text without the brackets, several elements parted by commas, so
        // a test can also put in elements of the wrong type.
        server.setRoute("GET", u"/api/propositions"_qs,
                        ScriptedResponse::json(200, QByteArray(R"({"data": [)") + elements + "]}"));
        return test::runTask(repository.list());
    }

    // The order matters: members are built from top to bottom, api from server and repository from
    // *api, and destroyed the other way round.
    test::LoopbackServer server;
    std::shared_ptr<ApiClient> api;
    PropositionsRepository repository;
};

const QByteArray match5 = R"({"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20})";

} // namespace

class TestPropositionsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void readsTheProposals()
    {
        RepositoryFixture fixture;
        const QList<Proposition> list =
            fixture
                .listOf(R"({"id": 3, "id_entre": 5, "statut": 1, "tables": "matchs", "created_at": "2026-12-01",)"
                        R"( "proposer": {"id": 2, "nom": "Yao", "prenoms": "Serge", "avatar": "users/2.png"},)"
                        R"( "proposed": {"id": 7.9, "nom": "Koné"}, "match": )" +
                        match5 + R"(}, 4, {"id": 4.5, "proposer": "Serge", "match": null, "tables": null})")
                .get();
        // Three elements arrive and two come back: the bare number 4 is no object and is dropped
        // without failing the list.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).id, 3);
        QCOMPARE(list.at(0).idEntre, 5);
        QCOMPARE(list.at(0).statut, 1);
        // The name is "prenoms" and then "nom", so "Yao" and "Serge" give "Serge Yao".
        QCOMPARE(list.at(0).proposer, (PropositionUser{2, u"Serge Yao"_qs, u"users/2.png"_qs}));
        // The fraction of an id is cut off, 7.9 to 7, as 4.5 becomes 4 below. Without "prenoms"
        // the name has no leading space.
        QCOMPARE(list.at(0).proposed, (PropositionUser{7, u"Koné"_qs, std::nullopt}));
        QCOMPARE(list.at(0).match->id, 5);
        // Missing persons are empty; no match and no match id.
        QCOMPARE(list.at(1).id, 4);
        QCOMPARE(list.at(1).idEntre, 0);
        QCOMPARE(list.at(1).statut, 0);
        // "proposer" is a text here and "proposed" is absent; both read as the default person, not
        // as an error.
        QCOMPARE(list.at(1).proposer, PropositionUser());
        QCOMPARE(list.at(1).proposed, PropositionUser());
        QCOMPARE(list.at(1).match, std::nullopt);
    }

    void numbersThatDoNotFitReadAsZero()
    {
        RepositoryFixture fixture;
        // 1e400 exceeds a double, -1e19 lies below the 64-bit minimum of about -9.2e18, and 1e300
        // is a double but no 64-bit integer.
        const Proposition proposition =
            fixture.listOf(R"({"id": 3, "id_entre": 1e400, "statut": -1e19, "proposer": {"id": 1e300}})").get().first();
        QCOMPARE(proposition.idEntre, 0);
        QCOMPARE(proposition.statut, 0);
        QCOMPARE(proposition.proposer.id, 0);
    }

    void oneBadProposalFailsTheList_data()
    {
        QTest::addColumn<QByteArray>("element");
        QTest::newRow("no id") << QByteArray(R"({"statut": 0})");
        QTest::newRow("id as text") << QByteArray(R"({"id": "3"})");
        // In the proposal's own id, the numbers that read as zero in other fields are errors.
        QTest::newRow("id beyond a double") << QByteArray(R"({"id": 1e400})");
        QTest::newRow("id beyond 64 bits") << QByteArray(R"({"id": 1e300})");
        QTest::newRow("status as text") << QByteArray(R"({"id": 3, "statut": "1"})");
        QTest::newRow("person id as text") << QByteArray(R"({"id": 3, "proposed": {"id": "7"}})");
        QTest::newRow("avatar as number") << QByteArray(R"({"id": 3, "proposer": {"id": 2, "avatar": 1}})");
        QTest::newRow("date as number") << QByteArray(R"({"id": 3, "created_at": 20261201})");
        QTest::newRow("match without id") << QByteArray(R"({"id": 3, "match": {"id_utilisateur": 2}})");
    }

    void oneBadProposalFailsTheList()
    {
        QFETCH(QByteArray, element);
        RepositoryFixture fixture;
        // The valid proposal in front shows that a malformed object fails the whole answer and is
        // not skipped like a bare number.
        QVERIFY(fixture.listOf(R"({"id": 1}, )" + element).threw<json::JsonTypeError>());
    }

    void listWithoutData()
    {
        RepositoryFixture fixture;
        // An object where the list belongs reads as an empty list, not as an error.
        fixture.server.setRoute("GET", u"/api/propositions"_qs, ScriptedResponse::json(200, R"({"data": {"id": 1}})"));
        QVERIFY(test::awaitTask(fixture.repository.list()).isEmpty());
        fixture.server.setRoute("GET", u"/api/propositions"_qs,
                                ScriptedResponse::json(503, R"({"message": "Service indisponible."})"));
        QCOMPARE(test::runTask(fixture.repository.list()).errorAs<Failure>()->message(), u"Service indisponible."_qs);
    }

    void answering_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("accept") << true << QByteArray(R"({"statut":1})");
        QTest::newRow("refuse") << false << QByteArray(R"({"statut":2})");
    }

    void answering()
    {
        QFETCH(bool, accept);
        QFETCH(QByteArray, body);
        RepositoryFixture fixture;
        fixture.server.setRoute("PUT", u"/api/propositions/3"_qs, ScriptedResponse::json(200, R"({"message": "ok"})"));
        test::awaitTask(fixture.repository.answer(3, accept));
        // Compared byte for byte, so the body must be compact JSON. Accepting sends 1 and refusing
        // 2.
        QCOMPARE(fixture.server.requests().constLast().body, body);

        fixture.server.setRoute("PUT", u"/api/propositions/3"_qs,
                                ScriptedResponse::json(403, R"({"message": "Action non autorisée."})"));
        QCOMPARE(test::runTask(fixture.repository.answer(3, accept)).errorAs<Failure>()->message(),
                 u"Action non autorisée."_qs);
    }
};

// The class is declared in this source file, so its moc output has to be included after it.
KELZA_TEST_GUILESS_MAIN(TestPropositionsRepository)
#include "tst_propositions_repository.moc"
