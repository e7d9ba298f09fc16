#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/matches/data/match_extras_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/busy_pool.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

const QByteArray match5 = R"({"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20})";

struct ExtrasFixture
{
    ExtrasFixture()
        : api(test::loopbackApiClient(server))
        , repository(*api)
    { }

    test::RecordedRequest lastRequest() const { return server.requests().constLast(); }

    test::LoopbackServer server;
    std::shared_ptr<ApiClient> api;
    MatchExtrasRepository repository;
};

struct ListFilter
{
    std::optional<qint64> status;
    std::optional<qint64> competitionId;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    bool mine = false;
    QString search;
};

QCoro::Task<> keepListed(QCoro::Task<QList<MatchGame>> listing, std::optional<QList<MatchGame>> &matches)
{
    matches = co_await std::move(listing);
}

} // namespace

Q_DECLARE_METATYPE(ListFilter)
Q_DECLARE_METATYPE(MatchDraft)

class TestMatchExtrasRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void listQueries_data()
    {
        QTest::addColumn<ListFilter>("filter");
        QTest::addColumn<QString>("query");
        QTest::newRow("no filter") << ListFilter{} << "per_page=100";
        QTest::newRow("status 0 is sent") << ListFilter{0} << "status=0&per_page=100";
        QTest::newRow("competition") << ListFilter{std::nullopt, 4} << "competition_id=4&per_page=100";
        QTest::newRow("category") << ListFilter{std::nullopt, std::nullopt, QStringLiteral("Élite")}
                                  << "categorie=Élite&per_page=100";
        QTest::newRow("gender") << ListFilter{std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Féminin")}
                                << "genre=Féminin&per_page=100";
        QTest::newRow("empty texts are not sent")
            << ListFilter{std::nullopt, std::nullopt, QString(), QString(), false, QString()} << "per_page=100";
        QTest::newRow("search and mine come last")
            << ListFilter{std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, QStringLiteral("Plateau co")}
            << "nom=Plateau co&mine=1&per_page=100";
        QTest::newRow("every filter")
            << ListFilter{3, 1, QStringLiteral("Senior"), QStringLiteral("Masculin"), true, QStringLiteral("ES")}
            << "status=3&competition_id=1&categorie=Senior&genre=Masculin&nom=ES&mine=1&per_page=100";
    }

    void listQueries()
    {
        QFETCH(ListFilter, filter);
        QFETCH(QString, query);
        ExtrasFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/matches"),
                                ScriptedResponse::json(200, QByteArray(R"({"data": [)") + match5 + "]}"));
        const QList<MatchGame> matches = test::awaitTask(fixture.repository.list(
            filter.status, filter.competitionId, filter.categorie, filter.genre, filter.mine, filter.search));
        QCOMPARE(matches.size(), 1);
        QCOMPARE(fixture.lastRequest().query.query(QUrl::FullyDecoded), query);
    }

    void listAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("no data") << QByteArray(R"({"total": 0})") << QList<qint64>{};
        QTest::newRow("data as object") << QByteArray(R"({"data": {"id": 1}})") << QList<qint64>{};
        QTest::newRow("a bare list") << QByteArray("[" + match5 + "]") << QList<qint64>{};
        QTest::newRow("other elements skipped")
            << QByteArray(R"({"data": [1, )" + match5 +
                          R"(, null, "x", {"id": 6, "id_utilisateur": 2,)"
                          R"( "id_equipe_domicile": 10, "id_equipe_exterieur": 20}]})")
            << QList<qint64>{5, 6};
    }

    void listAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<qint64>, ids);
        ExtrasFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/matches"), ScriptedResponse::json(200, answer));
        const QList<MatchGame> matches =
            test::awaitTask(fixture.repository.list(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, {}));
        QList<qint64> read;
        for (const MatchGame &match : matches)
            read.append(match.id);
        QCOMPARE(read, ids);
    }

    void aPageIsTurnedIntoMatchesOnAWorker()
    {
        ExtrasFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/matches"),
                                ScriptedResponse::json(200, QByteArray(R"({"data": [)") + match5 + "]}"));
        bool answered = false;
        fixture.server.setAnswerObserver([&answered](const test::RecordedRequest &) { answered = true; });
        std::optional<QList<MatchGame>> matches;
        {
            test::BusyPool busy;
            auto keeping = keepListed(
                fixture.repository.list(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, {}), matches);
            QTRY_VERIFY(answered);
            // However long the answer has been there, the page waits for a worker.
            QVERIFY(!QTest::qWaitFor([&matches] { return matches.has_value(); }, 200));
            busy.release();
            QTRY_VERIFY(matches.has_value());
        }
        QCOMPARE(matches->size(), 1);
        QCOMPARE(matches->first().id, 5);
    }

    void aListedMatchTheReaderRefusesFailsTheList()
    {
        ExtrasFixture fixture;
        fixture.server.setRoute(
            "GET", QStringLiteral("/api/matches"),
            ScriptedResponse::json(200, QByteArray(R"({"data": [)") + match5 + R"(, {"id": "6"}]})"));
        const auto outcome =
            test::runTask(fixture.repository.list(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, {}));
        QVERIFY(outcome.threw<json::JsonTypeError>());
    }

    void draftBodies_data()
    {
        QTest::addColumn<MatchDraft>("draft");
        QTest::addColumn<QByteArray>("body");
        MatchDraft friendly;
        friendly.idEquipeDomicile = 10;
        friendly.idEquipeExterieur = 20;
        friendly.dateDebut = QStringLiteral("2026-12-20");
        friendly.heureDebut = QStringLiteral("16:00");
        QTest::newRow("friendly without venue or officials")
            << friendly
            << QByteArray(R"({"id_equipe_domicile":10,"id_equipe_exterieur":20,"date_debut":"2026-12-20",)"
                          R"("heure_debut":"16:00","id_arbitre_principal":0,"id_arbitre_de_touche_1":0,)"
                          R"("id_arbitre_de_touche_2":0,"id_commentateur_1":0,"id_commentateur_2":0,)"
                          R"("id_chronometreur":0,"id_annonciateur_public":0})");
        MatchDraft full = friendly;
        full.idCompetition = 3;
        full.categorie = QStringLiteral("Senior");
        full.genre = QStringLiteral("Masculin");
        full.lieu = 2;
        full.idArbitrePrincipal = 7;
        full.idArbitreDeTouche1 = 8;
        full.idArbitreDeTouche2 = 9;
        full.idCommentateur1 = 11;
        full.idCommentateur2 = 12;
        full.idChronometreur = 13;
        full.idAnnonciateurPublic = 14;
        QTest::newRow("competition, venue and officials")
            << full
            << QByteArray(R"({"id_equipe_domicile":10,"id_equipe_exterieur":20,"date_debut":"2026-12-20",)"
                          R"("heure_debut":"16:00","id_competition":3,"categorie":"Senior","genre":"Masculin",)"
                          R"("lieu":2,"id_arbitre_principal":7,"id_arbitre_de_touche_1":8,"id_arbitre_de_touche_2":9,)"
                          R"("id_commentateur_1":11,"id_commentateur_2":12,"id_chronometreur":13,)"
                          R"("id_annonciateur_public":14})");
    }

    void draftBodies()
    {
        QFETCH(MatchDraft, draft);
        QFETCH(QByteArray, body);
        QCOMPARE(json::serializeJson(draft.toJson()), body);

        // A new match is created; an existing one edited with the same body.
        ExtrasFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/matches"), ScriptedResponse::json(201, match5));
        fixture.server.setRoute("PUT", QStringLiteral("/api/matches/5"), ScriptedResponse::json(200, match5));
        QCOMPARE(test::awaitTask(fixture.repository.save(draft)).id, 5);
        QCOMPARE(fixture.lastRequest().method, QByteArray("POST"));
        QCOMPARE(fixture.lastRequest().body, body);
        draft.id = 5;
        QCOMPARE(test::awaitTask(fixture.repository.save(draft)).id, 5);
        QCOMPARE(fixture.lastRequest().method, QByteArray("PUT"));
        QCOMPARE(fixture.lastRequest().body, body);
    }

    void aSaveWithoutAnswerFailsInTheReader()
    {
        ExtrasFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/matches"), ScriptedResponse::empty(201));
        const auto outcome = test::runTask(fixture.repository.save(MatchDraft{}));
        QVERIFY(outcome.threw<json::JsonTypeError>());
    }

    void overviewAndItsErrors()
    {
        ExtrasFixture fixture;
        fixture.server.setRoute(
            "GET", QStringLiteral("/api/matches/5/overview"),
            ScriptedResponse::json(200, QByteArray(R"({"match": )") + match5 + R"(, "possession_domicile": "61.5"})"));
        QCOMPARE(test::awaitTask(fixture.repository.overview(5)).homePossession, 61.5);

        fixture.server.setRoute("GET", QStringLiteral("/api/matches/5/overview"), ScriptedResponse::empty(200));
        QVERIFY(test::runTask(fixture.repository.overview(5)).threw<json::JsonTypeError>());

        fixture.server.setRoute("GET", QStringLiteral("/api/matches/5/overview"),
                                ScriptedResponse::json(404, R"({"message": "Match introuvable."})"));
        const auto missing = test::runTask(fixture.repository.overview(5));
        QCOMPARE(missing.errorAs<Failure>()->message(), QStringLiteral("Match introuvable."));
    }

    void pauseAndResumeSendNoBody()
    {
        ExtrasFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/matches/5/pause"), ScriptedResponse::json(200, "[1]"));
        fixture.server.setRoute("POST", QStringLiteral("/api/matches/5/resume"), ScriptedResponse::empty(204));
        test::awaitTask(fixture.repository.pause(5));
        test::awaitTask(fixture.repository.resume(5));
        const QList<test::RecordedRequest> requests = fixture.server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).path, QStringLiteral("/api/matches/5/pause"));
        QCOMPARE(requests.at(1).path, QStringLiteral("/api/matches/5/resume"));
        QVERIFY(requests.at(0).body.isEmpty() && requests.at(1).body.isEmpty());

        fixture.server.setRoute("POST", QStringLiteral("/api/matches/5/pause"),
                                ScriptedResponse::json(422, R"({"message": "Le match est à venir."})"));
        QCOMPARE(test::runTask(fixture.repository.pause(5)).errorAs<Failure>()->message(),
                 QStringLiteral("Le match est à venir."));
    }

    void selectionToggle_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qint64>("statut");
        QTest::newRow("convoked") << QByteArray(R"({"statut": 1})") << qint64(1);
        QTest::newRow("withdrawn") << QByteArray(R"({"statut": 0})") << qint64(0);
        QTest::newRow("real") << QByteArray(R"({"statut": 1.9})") << qint64(1);
        QTest::newRow("no statut") << QByteArray(R"({"message": "ok"})") << qint64(0);
        QTest::newRow("null statut") << QByteArray(R"({"statut": null})") << qint64(0);
        QTest::newRow("empty answer") << QByteArray() << qint64(0);
        QTest::newRow("beyond a double") << QByteArray(R"({"statut": 1e400})") << qint64(0);
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"statut": -1e19})") << qint64(0);
    }

    void selectionToggle()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, statut);
        ExtrasFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/matches/5/teams/10/selection/31"),
                                answer.isEmpty() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, answer));
        QCOMPARE(test::awaitTask(fixture.repository.toggleSelection(5, 10, 31)), statut);
        QVERIFY(fixture.lastRequest().body.isEmpty());
    }

    void aSelectionStatutThatIsNoNumberFails()
    {
        ExtrasFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/matches/5/teams/10/selection/31"),
                                ScriptedResponse::json(200, R"({"statut": "1"})"));
        QVERIFY(test::runTask(fixture.repository.toggleSelection(5, 10, 31)).threw<json::JsonTypeError>());
    }

    void officialsLookup()
    {
        ExtrasFixture fixture;
        fixture.server.setRoute(
            "GET", QStringLiteral("/api/users"),
            ScriptedResponse::json(200,
                                   R"({"data": [{"id": 7, "nom": "Yao", "prenoms": "Serge"},)"
                                   R"( {"id": 8.9, "nom": "", "prenoms": "Awa"}, {"id": 9, "prenoms": " Eric "},)"
                                   R"( 4, {"id": 10, "nom": "Boka"}], "total": 4})"));
        const QList<OfficialCandidate> officials = test::awaitTask(fixture.repository.usersByPoste(u"Arbitre"_qs));
        QCOMPARE(officials,
                 (QList<OfficialCandidate>{{7, QStringLiteral("Yao Serge")},
                                           {8, QStringLiteral("Awa")},
                                           {9, QStringLiteral("Eric")},
                                           {10, QStringLiteral("Boka")}}));
        QCOMPARE(fixture.lastRequest().query.query(QUrl::FullyDecoded), QStringLiteral("poste=Arbitre&per_page=100"));
    }

    void aBadOfficialIdFailsTheLookup_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("text") << QByteArray(R"("id": "7",)");
        QTest::newRow("beyond a double") << QByteArray(R"("id": 1e400,)");
        QTest::newRow("beyond 64 bits") << QByteArray(R"("id": 1e300,)");
    }

    void aBadOfficialIdFailsTheLookup()
    {
        QFETCH(QByteArray, id);
        ExtrasFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/users"),
                                ScriptedResponse::json(200,
                                                       QByteArray(R"({"data": [{"id": 7, "nom": "Yao"}, {)") + id +
                                                           R"( "nom": "Koné"}]})"));
        QVERIFY(test::runTask(fixture.repository.usersByPoste(u"Arbitre"_qs)).threw<json::JsonTypeError>());
    }
};

KELZA_TEST_GUILESS_MAIN(TestMatchExtrasRepository)
#include "tst_match_extras_repository.moc"
