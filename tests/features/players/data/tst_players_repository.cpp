/*
 * Checks PlayersRepository over real HTTP with a loopback server, looking both at what it sends
 * and at what it makes of the answers. A test scripts a route, runs the returned task, then
 * compares the result or the recorded request. awaitTask() hands over the value of a task, while
 * runTask() gives an outcome whose error can be examined. List reads accept an answer without a
 * body as an empty list, but an object read turns it into an error.
 */
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/players/data/players_repository.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;

using Parameters = QList<std::pair<QString, QString>>;
// The data tests use these types as columns. The names are fully qualified because the macro
// stands at global scope.
Q_DECLARE_METATYPE(kelza::UserQuery)
Q_DECLARE_METATYPE(kelza::NewPerformance)

class TestPlayersRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init();
    void cleanup();

    void usersSendsTheQueryInOrder_data();
    void usersSendsTheQueryInOrder();
    void usersReadsThePage();
    void userReadsTheRecord();
    void positionsKeepTheServerOrder_data();
    void positionsKeepTheServerOrder();
    void performancesReadTheFirstPage_data();
    void performancesReadTheFirstPage();
    void statisticsReadTheAnswer();
    void addPerformanceSendsTheBodyInOrder_data();
    void addPerformanceSendsTheBodyInOrder();
    void httpErrorsBecomeFailures_data();
    void httpErrorsBecomeFailures();
    void anObjectAnswerWithoutBodyIsNotAFailure();

private:
    // Declared first so that it outlives the repository, whose client is built on it.
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<PlayersRepository> m_repository;
};

void TestPlayersRepository::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_repository = std::make_unique<PlayersRepository>(test::loopbackApiClient(*m_server));
}

void TestPlayersRepository::cleanup()
{
    // The repository and its client go before the server they talk to.
    m_repository.reset();
    m_server.reset();
}

// A filter that is absent, empty or blank is left out, and the page is sent even when it is the
// default 1. The expected value is a list of pairs, not a map, so that the order is compared too.
void TestPlayersRepository::usersSendsTheQueryInOrder_data()
{
    QTest::addColumn<UserQuery>("query");
    QTest::addColumn<Parameters>("sent");
    QTest::newRow("nothing but the page") << UserQuery{} << Parameters{{u"page"_qs, u"1"_qs}};
    // Three spaces trim down to nothing, so the parameter disappears instead of being sent empty.
    QTest::newRow("blank search") << UserQuery{u"   "_qs, {}, {}, {}, 2} << Parameters{{u"page"_qs, u"2"_qs}};
    QTest::newRow("search trimmed") << UserQuery{u"  ama  "_qs, {}, {}, {}, 1}
                                    << Parameters{{u"search"_qs, u"ama"_qs}, {u"page"_qs, u"1"_qs}};
    QTest::newRow("empty genre") << UserQuery{{}, u""_qs, {}, {}, 1} << Parameters{{u"page"_qs, u"1"_qs}};
    // The accented letters and the spaces also test the encoding on the way to the server.
    QTest::newRow("all five") << UserQuery{u"Kone"_qs, u"Féminin"_qs, u"Gardien de but"_qs, u"Cadet"_qs, 3}
                              << Parameters{{u"search"_qs, u"Kone"_qs},
                                            {u"genre"_qs, u"Féminin"_qs},
                                            {u"poste"_qs, u"Gardien de but"_qs},
                                            {u"categorie"_qs, u"Cadet"_qs},
                                            {u"page"_qs, u"3"_qs}};
}

// The same expectation is checked twice: on the list built by queryParameters() and on the query
// the server received.
void TestPlayersRepository::usersSendsTheQueryInOrder()
{
    QFETCH(UserQuery, query);
    QFETCH(Parameters, sent);
    QCOMPARE(PlayersRepository::queryParameters(query), sent);
    m_server->setRoute("GET", u"/api/users"_qs, ScriptedResponse::json(200, R"({"data":[]})"));
    // On failure QVERIFY leaves the function, so constFirst() below is not reached without a
    // recorded request.
    QVERIFY(test::runTask(m_repository->users(query)).succeeded());
    const QUrlQuery received = m_server->requests().constFirst().query;
    Parameters receivedItems;
    // Full decoding turns the percent-encoded text back into "Féminin" and "Gardien de but", so it
    // can be compared with the row.
    for (const auto &[name, value] : received.queryItems(QUrl::FullyDecoded))
        receivedItems.append({name, value});
    QCOMPARE(receivedItems, sent);
}

void TestPlayersRepository::usersReadsThePage()
{
    m_server->setRoute("GET", u"/api/users"_qs, ScriptedResponse::json(200, R"({"data":[{"id":4,"nom":"Koné"},{"id":9}],
                                                  "current_page":2,"last_page":5,"total":41})"));
    // The default query asks for page 1 while the scripted answer says 2, so the page number below
    // must come from the answer.
    const UserPage page = test::awaitTask(m_repository->users({}));
    QCOMPARE(page.data.size(), 2);
    QCOMPARE(page.data.at(0).id, 4);
    QCOMPARE(page.data.at(1).id, 9);
    QCOMPARE(page.currentPage, 2);
    QCOMPARE(page.lastPage, 5);
    QCOMPARE(page.total, 41);
}

void TestPlayersRepository::userReadsTheRecord()
{
    m_server->setRoute("GET", u"/api/users/12"_qs,
                       ScriptedResponse::json(200, R"({"id":12,"nom":"Diallo","prenoms":"Awa"})"));
    // The id becomes the last part of the path; any other path would get a 404 and no record.
    const PlayerUser user = test::awaitTask(m_repository->user(12));
    QCOMPARE(user.id, 12);
    QCOMPARE(user.fullName(), u"Diallo Awa"_qs);
}

// The ids 7 and 3 are in descending order, so sorting them would break the first row.
void TestPlayersRepository::positionsKeepTheServerOrder_data()
{
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::newRow("two") << ScriptedResponse::json(200, R"([{"id":7,"poste":"Ailier"},{"id":3}])")
                         << QList<qint64>{7, 3};
    QTest::newRow("empty list") << ScriptedResponse::json(200, "[]") << QList<qint64>{};
    // A 200 without a body counts as an empty list, not as an error.
    QTest::newRow("no body") << ScriptedResponse::empty(200) << QList<qint64>{};
}

void TestPlayersRepository::positionsKeepTheServerOrder()
{
    QFETCH(ScriptedResponse, answer);
    QFETCH(QList<qint64>, ids);
    m_server->setRoute("GET", u"/api/users/5/positions"_qs, answer);
    // This endpoint answers with a bare list, unlike performances, whose list sits under "data".
    const QList<PlayerPosition> positions = test::awaitTask(m_repository->positions(5));
    QList<qint64> read;
    for (const PlayerPosition &position : positions)
        read.append(position.id);
    QCOMPARE(read, ids);
}

// Missing data, null data and a missing body all read as no skills.
void TestPlayersRepository::performancesReadTheFirstPage_data()
{
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QStringList>("names");
    // "last_page" is 4 here, so there would be more pages to fetch if the repository followed
    // them.
    QTest::newRow("two") << ScriptedResponse::json(200, R"({"data":[{"id":1,"performance":"Vitesse","valeur":80},
                                                           {"id":2,"performance":"Passes","valeur":61.5}],
                                                           "last_page":4})")
                         << QStringList{u"Vitesse"_qs, u"Passes"_qs};
    QTest::newRow("no data") << ScriptedResponse::json(200, R"({"last_page":1})") << QStringList{};
    QTest::newRow("null data") << ScriptedResponse::json(200, R"({"data":null,"last_page":1})") << QStringList{};
    QTest::newRow("no body") << ScriptedResponse::empty(200) << QStringList{};
}

void TestPlayersRepository::performancesReadTheFirstPage()
{
    QFETCH(ScriptedResponse, answer);
    QFETCH(QStringList, names);
    m_server->setRoute("GET", u"/api/users/8/performances"_qs, answer);
    const QList<Skill> skills = test::awaitTask(m_repository->performances(8));
    QStringList read;
    for (const Skill &skill : skills)
        read.append(skill.performance);
    QCOMPARE(read, names);
    // One request even in the row that announces four pages: the later ones are not fetched.
    QCOMPARE(m_server->requests().size(), 1);
    // The page is named in the request and not left to the server's default.
    QCOMPARE(m_server->requests().constFirst().query.queryItemValue(u"page"_qs), u"1"_qs);
}

void TestPlayersRepository::statisticsReadTheAnswer()
{
    m_server->setRoute("GET", u"/api/users/8/statistics"_qs,
                       ScriptedResponse::json(200, R"({"total_goals":6,"total_matches":11,"teams_count":2})"));
    const UserStats stats = test::awaitTask(m_repository->statistics(8));
    QCOMPARE(stats.totalGoals, 6);
    QCOMPARE(stats.totalMatches, 11);
    QCOMPARE(stats.teamsCount, 2);
}

// Bodies are compared as bytes, so key order and number format count. The first field, 3, is the
// user; it goes into the path and does not appear in the body.
void TestPlayersRepository::addPerformanceSendsTheBodyInOrder_data()
{
    QTest::addColumn<NewPerformance>("performance");
    QTest::addColumn<QByteArray>("body");
    // Doubles are written in exponent form, so 75.0 becomes 7.5E1. The second literal needs the x
    // delimiter because the text itself contains a closing parenthesis followed by a quote, which
    // would end a plain raw string.
    QTest::newRow("everything") << NewPerformance{3, 44, 6, u"Vitesse"_qs, 75.0, u"PHY (Physique)"_qs, u"Physiques"_qs}
                                << QByteArray(R"({"id_activite":44,"id_equipe":6,"performance":"Vitesse",)"
                                              R"x("valeur":7.5E1,"categorie":"PHY (Physique)","type":"Physiques"})x");
    // Absent optional fields are left out altogether, not sent as null.
    QTest::newRow("only what is required")
        << NewPerformance{3, std::nullopt, 6, u"Passes"_qs, 61.5, std::nullopt, std::nullopt}
        << QByteArray(R"({"id_equipe":6,"performance":"Passes","valeur":6.15E1})");
}

void TestPlayersRepository::addPerformanceSendsTheBodyInOrder()
{
    QFETCH(NewPerformance, performance);
    QFETCH(QByteArray, body);
    // The route is fixed to user 3, so a new data row has to use that user or it will get a 404.
    m_server->setRoute("POST", u"/api/users/3/performances"_qs, ScriptedResponse::json(201, R"({"id":1})"));
    QVERIFY(test::runTask(m_repository->addPerformance(performance)).succeeded());
    // The received body is parsed and written out again, so spacing is not compared, but the order
    // of the keys survives.
    QCOMPARE(json::serializeJson(m_server->requests().constFirst().jsonBody()), body);
}

// The names select a branch in httpErrorsBecomeFailures(), whose last branch takes any name it
// does not know as "users".
void TestPlayersRepository::httpErrorsBecomeFailures_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("user") << u"user"_qs;
    QTest::newRow("positions") << u"positions"_qs;
    QTest::newRow("performances") << u"performances"_qs;
    QTest::newRow("statistics") << u"statistics"_qs;
    QTest::newRow("users") << u"users"_qs;
}

// Runs each read against a server without routes and expects the 404 to arrive as a Failure that
// carries the status. The tasks yield different types, so just the error is kept from their
// outcomes.
void TestPlayersRepository::httpErrorsBecomeFailures()
{
    QFETCH(QString, operation);
    // The loopback server answers 404 to any path it was not given.
    std::exception_ptr error;
    if (operation == u"user")
        error = test::runTask(m_repository->user(77)).error;
    else if (operation == u"positions")
        error = test::runTask(m_repository->positions(77)).error;
    else if (operation == u"performances")
        error = test::runTask(m_repository->performances(77)).error;
    else if (operation == u"statistics")
        error = test::runTask(m_repository->statistics(77)).error;
    else
        error = test::runTask(m_repository->users({})).error;
    // Must come before the rethrow, because rethrowing a null exception_ptr is undefined
    // behaviour.
    QVERIFY(error);
    try {
        // An exception_ptr does not reveal its type, so the error is thrown again and sorted by
        // the handlers.
        std::rethrow_exception(error);
    } catch (const Failure &failure) {
        QCOMPARE(failure.statusCode(), std::optional<int>(404));
    } catch (...) {
        // Reports an unexpected type as a test failure instead of letting it escape from the slot.
        QFAIL("not a Failure");
    }
}

// The status is 200 and the transport worked, so the error about the missing record belongs to
// neither of those two types. Code that catches Failure alone will not catch it.
void TestPlayersRepository::anObjectAnswerWithoutBodyIsNotAFailure()
{
    m_server->setRoute("GET", u"/api/users/2"_qs, ScriptedResponse::empty(200));
    const auto outcome = test::runTask(m_repository->user(2));
    QVERIFY(outcome.error);
    QVERIFY(!outcome.threw<Failure>());
    QVERIFY(!outcome.threw<http::TransportError>());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well.
KELZA_TEST_GUILESS_MAIN(TestPlayersRepository)
#include "tst_players_repository.moc"
