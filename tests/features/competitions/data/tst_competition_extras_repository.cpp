#include "core/network/api_client.h"
#include "core/network/api_client_provider.h"
#include "core/network/failure.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/data/competition_extras_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "platform/providers/provider_container.h"
#include "support/fake_reachability.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QFile>
#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

using QueryPairs = QList<std::pair<QString, QString>>;

// The repository over a client of the loopback server.
struct CompetitionExtrasRepositoryFixture
{
    CompetitionExtrasRepositoryFixture()
        : api(test::loopbackApiClient(server))
        , repository(*api)
    { }

    test::RecordedRequest onlyRequest() const
    {
        const QList<test::RecordedRequest> requests = server.requests();
        if (requests.size() != 1)
            qFatal("expected one request, got %d", int(requests.size()));
        return requests.first();
    }

    test::LoopbackServer server;
    std::shared_ptr<ApiClient> api;
    CompetitionExtrasRepository repository;
};

QueryPairs recordedQuery(const test::RecordedRequest &request)
{
    QueryPairs query;
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        query.append({key, value});
    return query;
}

const QByteArray competition30 = R"({"id": 30, "id_utilisateur": 2, "nom": "Tournoi"})";

} // namespace

class TestCompetitionExtrasRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void listQuery_data()
    {
        QTest::addColumn<CompetitionListFilter>("filter");
        QTest::addColumn<QueryPairs>("query");

        QTest::newRow("no filter") << CompetitionListFilter{} << QueryPairs{{"per_page", "100"}};
        QTest::newRow("every filter") << CompetitionListFilter{2, u"Cadet"_qs, u"Féminin"_qs, u"coupe"_qs, true}
                                      << QueryPairs{{"statut", "2"},  {"categorie", "Cadet"}, {"genre", "Féminin"},
                                                    {"nom", "coupe"}, {"mine", "1"},          {"per_page", "100"}};
        QTest::newRow("status 0 and mine") << CompetitionListFilter{0, {}, {}, {}, true}
                                           << QueryPairs{{"statut", "0"}, {"mine", "1"}, {"per_page", "100"}};
        QTest::newRow("empty texts") << CompetitionListFilter{{}, u""_qs, u""_qs, u""_qs, false}
                                     << QueryPairs{{"per_page", "100"}};
    }

    void listQuery()
    {
        QFETCH(CompetitionListFilter, filter);
        QFETCH(QueryPairs, query);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/competitions"),
                                ScriptedResponse::json(200, R"({"data": []})"));
        test::awaitTask(fixture.repository.list(filter));
        QCOMPARE(recordedQuery(fixture.onlyRequest()), query);
    }

    void listAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<qint64>>("ids");

        QTest::newRow("a page") << QByteArray(R"({"data": [)" + competition30 + R"(, 4, {"id": 31, "id_utilisateur": 2,
            "nom": "Coupe"}], "total": 2})")
                                << QList<qint64>{30, 31};
        QTest::newRow("data an object") << QByteArray(R"({"data": {"id": 30}})") << QList<qint64>{};
        QTest::newRow("no data") << QByteArray(R"({"total": 0})") << QList<qint64>{};
        QTest::newRow("a bare list") << QByteArray("[" + competition30 + "]") << QList<qint64>{};
    }

    void listAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<qint64>, ids);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/competitions"), ScriptedResponse::json(200, answer));
        QList<qint64> listed;
        for (const Competition &competition : test::awaitTask(fixture.repository.list({})))
            listed.append(competition.id);
        QCOMPARE(listed, ids);
    }

    void listItemTheReaderRefusesFailsTheList()
    {
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/competitions"),
                                ScriptedResponse::json(200, R"({"data": [{"id": 3, "nom": "Sans organisateur"}]})"));
        QVERIFY(test::runTask(fixture.repository.list({})).threw<json::JsonTypeError>());
    }

    void saveSendsEveryKeyNullsIncluded_data()
    {
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");

        QTest::newRow("create") << std::optional<qint64>() << QByteArray("POST") << u"/api/competitions"_qs;
        QTest::newRow("edit") << std::optional<qint64>(12) << QByteArray("PUT") << u"/api/competitions/12"_qs;
    }

    void saveSendsEveryKeyNullsIncluded()
    {
        QFETCH(std::optional<qint64>, id);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute(method, path, ScriptedResponse::json(200, competition30));
        CompetitionDraft draft;
        draft.nom = u"Tournoi"_qs;
        draft.categorie = u"Junior"_qs;
        draft.genre = u"Masculin"_qs;
        draft.heureDebut = u"15:30"_qs;
        const Competition saved = test::awaitTask(fixture.repository.save(id, draft));
        QCOMPARE(saved.id, 30);
        const test::RecordedRequest request = fixture.onlyRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        // The keys in this order, the absent values as null.
        QCOMPARE(QString::fromUtf8(request.body),
                 u"{\"nom\":\"Tournoi\",\"description\":null,\"categorie\":\"Junior\",\"genre\":\"Masculin\","
                 "\"date_debut\":null,\"heure_debut\":\"15:30\",\"saison\":null}"_qs);
    }

    void saveAnswerIsNotUnwrapped()
    {
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/competitions"),
                                ScriptedResponse::json(201, QByteArray(R"({"competition": )") + competition30 + "}"));
        QVERIFY(test::runTask(fixture.repository.save(std::nullopt, {})).threw<json::JsonTypeError>());
    }

    void coverGoesInThePhotoPart()
    {
        CompetitionExtrasRepositoryFixture fixture;
        test::TemporaryFolder folder;
        const QString file = folder.filePath(QStringLiteral("affiche.jpg"));
        QFile picture(file);
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write("\xff\xd8\xff\xe0jpeg");
        picture.close();
        fixture.server.setRoute("POST", QStringLiteral("/api/competitions/12/photo"),
                                ScriptedResponse::json(200, R"({"unexpected": true})"));
        test::awaitTask(fixture.repository.uploadCover(12, file));
        const test::RecordedRequest request = fixture.onlyRequest();
        QVERIFY(request.header("content-type").startsWith("multipart/form-data"));
        QVERIFY(request.body.contains(R"(name="photo"; filename="affiche.jpg")"));
    }

    // The requests whose answer is not read, and where each goes.
    void writes_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("register") << 0 << QByteArray("POST") << u"/api/competitions/5/register"_qs
                                  << QByteArray(R"({"id_equipe":9})");
        QTest::newRow("open the selection")
            << 1 << QByteArray("PUT") << u"/api/competitions/5"_qs << QByteArray(R"({"selection":1})");
        QTest::newRow("close the selection")
            << 2 << QByteArray("PUT") << u"/api/competitions/5"_qs << QByteArray(R"({"selection":0})");
        QTest::newRow("select a player") << 3 << QByteArray("POST") << u"/api/competitions/5/teams/9/selection"_qs
                                         << QByteArray(R"({"id_utilisateur":44})");
        QTest::newRow("unselect a player")
            << 4 << QByteArray("DELETE") << u"/api/competitions/5/teams/9/selection/44"_qs << QByteArray();
    }

    void writes()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute(method, path, ScriptedResponse::empty(204));
        CompetitionExtrasRepository &repository = fixture.repository;
        const QList<std::function<QCoro::Task<>()>> operations = {
            [&] { return repository.registerTeam(5, 9); },
            [&] { return repository.setSelectionOpen(5, true); },
            [&] { return repository.setSelectionOpen(5, false); },
            [&] { return repository.setPlayerSelected(5, 9, 44, true); },
            [&] { return repository.setPlayerSelected(5, 9, 44, false); },
        };
        test::awaitTask(operations.at(operation)());
        const test::RecordedRequest request = fixture.onlyRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        QCOMPARE(request.body, body);
    }

    void refusalBecomesTheServersFailure()
    {
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/competitions/5/register"),
                                ScriptedResponse::json(422, R"({"message": "Cette équipe est déjà inscrite."})"));
        const std::optional<Failure> failure = test::runTask(fixture.repository.registerTeam(5, 9)).errorAs<Failure>();
        QVERIFY(failure);
        QCOMPARE(failure->message(), QStringLiteral("Cette équipe est déjà inscrite."));
        QCOMPARE(failure->statusCode(), 422);
    }

    void unreachableServerIsAFailure()
    {
        const std::shared_ptr<ApiClient> api = test::refusedApiClient();
        CompetitionExtrasRepository repository(*api);
        const std::optional<Failure> failure = test::runTask(repository.clearMatches(5)).errorAs<Failure>();
        QVERIFY(failure);
        QCOMPARE(failure->statusCode(), std::nullopt);
    }

    // "deleted" and "created": counts read leniently, 0 when missing or out of range.
    void counts_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<qint64>("count");

        QTest::newRow("a number") << ScriptedResponse::json(200, R"({"deleted": 3, "created": 3})") << qint64(3);
        QTest::newRow("a real") << ScriptedResponse::json(200, R"({"deleted": 2.9, "created": 2.9})") << qint64(2);
        QTest::newRow("missing") << ScriptedResponse::json(200, R"({"message": "ok"})") << qint64(0);
        QTest::newRow("null") << ScriptedResponse::json(200, R"({"deleted": null, "created": null})") << qint64(0);
        QTest::newRow("empty answer") << ScriptedResponse::empty(200) << qint64(0);
        QTest::newRow("huge") << ScriptedResponse::json(200, R"({"deleted": 1e300, "created": 1e300})") << qint64(0);
        QTest::newRow("infinite") << ScriptedResponse::json(200, R"({"deleted": -1e400, "created": 1e400})")
                                  << qint64(0);
    }

    void counts()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(qint64, count);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("DELETE", QStringLiteral("/api/competitions/5/matches"), answer);
        fixture.server.setRoute("POST", QStringLiteral("/api/competitions/5/generate-fixtures"), answer);
        QCOMPARE(test::awaitTask(fixture.repository.clearMatches(5)), count);
        QCOMPARE(test::awaitTask(fixture.repository.schedule(5, {})), count);
    }

    void countAsTextFailsTheRead()
    {
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("DELETE", QStringLiteral("/api/competitions/5/matches"),
                                ScriptedResponse::json(200, R"({"deleted": "3"})"));
        QVERIFY(test::runTask(fixture.repository.clearMatches(5)).threw<json::JsonTypeError>());
    }

    void scheduleSendsTheParameters()
    {
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/competitions/5/generate-fixtures"),
                                ScriptedResponse::json(200, R"({"created": 6})"));
        const ScheduleParams params{
            {u"Samedi"_qs, u"Dimanche"_qs}, u"09:30"_qs, u"13:30"_qs, u"16:00"_qs, 50, 1, u"2025-03-01"_qs};
        QCOMPARE(test::awaitTask(fixture.repository.schedule(5, params)), 6);
        QCOMPARE(fixture.onlyRequest().jsonBody(), boost::json::value(params.toJson()));
    }

    void resourcesQuery_data()
    {
        QTest::addColumn<ResourceFilter>("filter");
        QTest::addColumn<QueryPairs>("query");

        QTest::newRow("nothing") << ResourceFilter{} << QueryPairs{};
        QTest::newRow("every filter") << ResourceFilter{u"kon"_qs, u"Féminin"_qs, u"Arbitre"_qs}
                                      << QueryPairs{{"nom", "kon"}, {"genre", "Féminin"}, {"poste", "Arbitre"}};
        QTest::newRow("empty texts") << ResourceFilter{u""_qs, u""_qs, u""_qs} << QueryPairs{};
    }

    void resourcesQuery()
    {
        QFETCH(ResourceFilter, filter);
        QFETCH(QueryPairs, query);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/competitions/5/resources/utilisateurs"),
                                ScriptedResponse::json(200, R"({"linked": {}, "items": {"data": []}})"));
        QVERIFY(test::awaitTask(fixture.repository.resources(5, u"utilisateurs"_qs, filter)).isEmpty());
        QCOMPARE(recordedQuery(fixture.onlyRequest()), query);
    }

    // Which marks of the "linked" map link a row.
    void linkedSet()
    {
        const boost::json::object answer = json::parseJson(R"({
            "linked": {"1": 1, "2": 1.7, "3": "1", "4": true, "5": 0, "6": 2, "7": "1.0", "8": "oui", "9": null,
                       "10": 1e400, "x": 1},
            "items": {"data": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}, {"id": 6}, {"id": 7},
                               {"id": 8}, {"id": 9}, {"id": 10}]}})")
                                               .as_object();
        QList<qint64> linked;
        for (const CompetitionResource &row : CompetitionExtrasRepository::resourceRows(u"terrains"_qs, answer)) {
            if (row.linked)
                linked.append(row.id);
        }
        QCOMPARE(linked, (QList<qint64>{1, 2, 3}));
    }

    void rowsOfEachType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<CompetitionResource>("row");

        QTest::newRow("user") << u"utilisateurs"_qs
                              << QByteArray(R"({"id": 4, "nom": "Koné", "prenoms": "Awa", "poste": "Arbitre",
                                    "age": 34, "avatar": "users/4.png"})")
                              << CompetitionResource{4, u"Koné Awa"_qs, u"Arbitre · 34 ans"_qs, u"users/4.png"_qs,
                                                     true};
        QTest::newRow("user without post, age 0, no first names")
            << u"utilisateurs"_qs << QByteArray(R"({"id": 5, "nom": "Yao", "prenoms": null, "age": 0})")
            << CompetitionResource{5, u"Yao"_qs, u"0 ans"_qs, std::nullopt, false};
        QTest::newRow("user with neither post nor age")
            << u"utilisateurs"_qs << QByteArray(R"({"id": 6, "prenoms": "Awa", "age": null})")
            << CompetitionResource{6, u"Awa"_qs, u""_qs, std::nullopt, false};
        QTest::newRow("team") << u"equipes"_qs
                              << QByteArray(R"({"id": 4, "nom": "ASEC", "lieu": "Treichville", "logo": "t.png",
                                    "owner": {"nom": "Koné", "prenoms": "Awa"}})")
                              << CompetitionResource{4, u"ASEC"_qs, u"Treichville · Resp. Awa Koné"_qs, u"t.png"_qs,
                                                     true};
        QTest::newRow("team without place, owner without first names")
            << u"equipes"_qs << QByteArray(R"({"id": 5, "nom": "ASEC", "owner": {"nom": "Koné"}})")
            << CompetitionResource{5, u"ASEC"_qs, u"Resp.  Koné"_qs, std::nullopt, false};
        QTest::newRow("team with an owner that is no object")
            << u"equipes"_qs << QByteArray(R"({"id": 6, "lieu": "Abobo", "owner": 3})")
            << CompetitionResource{6, u""_qs, u"Abobo"_qs, std::nullopt, false};
        QTest::newRow("field") << u"terrains"_qs << QByteArray(R"({"id": 4, "nom_terrain": "Stade", "lieu": "Plateau",
                                     "photo": "f.png", "nom": "ignoré"})")
                               << CompetitionResource{4, u"Stade"_qs, u"Plateau"_qs, u"f.png"_qs, true};
        QTest::newRow("unknown type read as a field")
            << u"arbitres"_qs << QByteArray(R"({"id": 5, "nom": "Koné", "nom_terrain": "Stade"})")
            << CompetitionResource{5, u"Stade"_qs, std::nullopt, std::nullopt, false};
        QTest::newRow("real id truncated") << u"terrains"_qs << QByteArray(R"({"id": 4.8})")
                                           << CompetitionResource{4, u""_qs, std::nullopt, std::nullopt, true};
    }

    void rowsOfEachType()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, item);
        QFETCH(CompetitionResource, row);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute(
            "GET", u"/api/competitions/5/resources/"_qs + type,
            ScriptedResponse::json(200, R"({"linked": {"4": 1}, "items": {"data": [)" + item + "]}}"));
        const QList<CompetitionResource> rows = test::awaitTask(fixture.repository.resources(5, type));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first(), row);
    }

    void resourceAnswersWithoutRows_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");

        QTest::newRow("empty answer") << ScriptedResponse::empty(200);
        QTest::newRow("items not a page")
            << ScriptedResponse::json(200, R"({"linked": {"1": 1}, "items": [{"id": 1}]})");
        QTest::newRow("data not a list") << ScriptedResponse::json(200, R"({"items": {"data": {"id": 1}}})");
        QTest::newRow("no object items") << ScriptedResponse::json(200, R"({"items": {"data": [1, "2", null]}})");
    }

    void resourceAnswersWithoutRows()
    {
        QFETCH(ScriptedResponse, answer);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/competitions/5/resources/equipes"), answer);
        QVERIFY(test::awaitTask(fixture.repository.resources(5, u"equipes"_qs)).isEmpty());
    }

    void faultyItemFailsTheRead_data()
    {
        QTest::addColumn<QByteArray>("item");

        QTest::newRow("no id") << QByteArray(R"({"nom_terrain": "Stade"})");
        QTest::newRow("id as text") << QByteArray(R"({"id": "4"})");
        QTest::newRow("infinite id") << QByteArray(R"({"id": 1e400})");
        QTest::newRow("id beyond 64 bits") << QByteArray(R"({"id": 1e300})");
        QTest::newRow("picture not a text") << QByteArray(R"({"id": 4, "photo": 7})");
        QTest::newRow("place not a text") << QByteArray(R"({"id": 4, "lieu": ["Plateau"]})");
    }

    void faultyItemFailsTheRead()
    {
        QFETCH(QByteArray, item);
        const boost::json::object answer =
            json::parseJson(R"({"items": {"data": [{"id": 1}, )" + item + "]}}").as_object();
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError,
                                 CompetitionExtrasRepository::resourceRows(u"terrains"_qs, answer));
    }

    void toggleIsLinkedOnlyForJsonTrue_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<bool>("linked");

        QTest::newRow("true") << ScriptedResponse::json(200, R"({"linked": true})") << true;
        QTest::newRow("false") << ScriptedResponse::json(200, R"({"linked": false})") << false;
        QTest::newRow("the number 1") << ScriptedResponse::json(200, R"({"linked": 1})") << false;
        QTest::newRow("the text true") << ScriptedResponse::json(200, R"({"linked": "true"})") << false;
        QTest::newRow("missing") << ScriptedResponse::json(200, R"({})") << false;
        QTest::newRow("empty answer") << ScriptedResponse::empty(200) << false;
    }

    void toggleIsLinkedOnlyForJsonTrue()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(bool, linked);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/competitions/5/resources/utilisateurs/44"), answer);
        QCOMPARE(test::awaitTask(fixture.repository.toggleResource(5, u"utilisateurs"_qs, 44)), linked);
        QVERIFY(fixture.onlyRequest().body.isEmpty());
    }

    void typeStaysOnePathSegment()
    {
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/competitions/5/resources/a/b?c/44"),
                                ScriptedResponse::json(200, R"({"linked": true})"));
        QVERIFY(test::awaitTask(fixture.repository.toggleResource(5, u"a/b?c"_qs, 44)));
        QCOMPARE(fixture.onlyRequest().query.isEmpty(), true);
    }

    void overviewAndSelectionAreRead()
    {
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute(
            "GET", QStringLiteral("/api/competitions/5/overview"),
            ScriptedResponse::json(200,
                                   QByteArray(R"({"competition": )") + competition30 + R"(, "progression": "37.5"})"));
        fixture.server.setRoute("GET", QStringLiteral("/api/competitions/5/teams/9/selections"),
                                ScriptedResponse::json(200, R"({"team": {"nom": "ASEC"}, "is_owner": true,
                                    "competition": {"selection": 1}, "joueurs": [{"id": 44, "statut": 1}]})"));
        const CompetitionOverview overview = test::awaitTask(fixture.repository.overview(5));
        QCOMPARE(overview.competition.id, 30);
        QCOMPARE(overview.progression, 37.5);
        const TeamSelectionInfo selection = test::awaitTask(fixture.repository.teamSelection(5, 9));
        QCOMPARE(selection.teamName, QStringLiteral("ASEC"));
        QVERIFY(selection.isOwner);
        QVERIFY(selection.selectionOpen);
        QCOMPARE(selection.joueurs.size(), 1);
    }

    void emptyOverviewFailsTheRead()
    {
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/competitions/5/overview"), ScriptedResponse::empty(200));
        QVERIFY(test::runTask(fixture.repository.overview(5)).threw<json::JsonTypeError>());
    }

    void standingsOfABareList_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QList<qint64>>("ids");

        QTest::newRow("two competitions and a number")
            << ScriptedResponse::json(200, R"([{"id_competition": 8, "classement": [{"id": 1}]}, 3,
                {"id_competition": "2", "nom": "Coupe"}])")
            << QList<qint64>{8, 2};
        QTest::newRow("empty answer") << ScriptedResponse::empty(200) << QList<qint64>{};
    }

    void standingsOfABareList()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QList<qint64>, ids);
        CompetitionExtrasRepositoryFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/standings"), answer);
        QList<qint64> read;
        for (const CompetitionStandings &standings : test::awaitTask(fixture.repository.standings()))
            read.append(standings.idCompetition);
        QCOMPARE(read, ids);
    }

    // Equal pairs are one entry of the family: one request, whatever the key object.
    void teamSelectionProviderIsKeyedByValue()
    {
        test::LoopbackServer server;
        ProviderContainer container;
        container.overrideWith(apiClientProvider, test::loopbackApiClient(server));
        server.setRoute("GET", QStringLiteral("/api/competitions/5/teams/9/selections"),
                        ScriptedResponse::json(200, R"({"team": {"nom": "ASEC"}})"));
        server.setRoute("GET", QStringLiteral("/api/competitions/5/teams/10/selections"),
                        ScriptedResponse::json(200, R"({"team": {"nom": "Africa"}})"));
        auto first = container.listen(teamSelectionProvider(TeamSelectionKey{5, 9}),
                                      [](const AsyncValue<TeamSelectionInfo> &) {});
        auto same = container.listen(teamSelectionProvider(TeamSelectionKey{5, 9}),
                                     [](const AsyncValue<TeamSelectionInfo> &) {});
        auto other = container.listen(teamSelectionProvider(TeamSelectionKey{5, 10}),
                                      [](const AsyncValue<TeamSelectionInfo> &) {});
        QTRY_VERIFY(same.read().hasValue() && other.read().hasValue());
        QCOMPARE(first.read().value().teamName, QStringLiteral("ASEC"));
        QCOMPARE(other.read().value().teamName, QStringLiteral("Africa"));
        QCOMPARE(server.requests().size(), 2);
    }
};

KELZA_TEST_MAIN(TestCompetitionExtrasRepository)
#include "tst_competition_extras_repository.moc"
