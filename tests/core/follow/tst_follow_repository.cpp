/*
 * Drives the follow repository against a loopback HTTP server: a test scripts the answer for a
 * route, runs one repository call to its end, then looks at the recorded request or at the value
 * or exception that came back. Qt Test calls init() and cleanup() around every test function and
 * every data row, so each run has its own server and the first recorded request belongs to that
 * run. A slot ending in _data fills the rows that the slot of the same name fetches by column
 * name.
 */
#include "core/follow/follow_repository.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;

class TestFollowRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init();
    void cleanup();

    void statusAsksForTheKey();
    void statusReadsTheAnswer_data();
    void statusReadsTheAnswer();
    void countOfAnotherTypeIsNotAFailure();
    void followAndUnfollowSendTheKey_data();
    void followAndUnfollowSendTheKey();
    void transportErrorsBecomeFailures_data();
    void transportErrorsBecomeFailures();

private:
    // Declared before the repository, so that destruction without cleanup() also ends the
    // repository first.
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<FollowRepository> m_repository;
};

void TestFollowRepository::init()
{
    m_server = std::make_unique<LoopbackServer>();
    // The server has to exist by now, because the repository's client is made for it.
    m_repository = std::make_unique<FollowRepository>(test::loopbackApiClient(*m_server));
}

void TestFollowRepository::cleanup()
{
    // The reverse of init(): the repository goes while the server it talks to is still there.
    m_repository.reset();
    m_server.reset();
}

void TestFollowRepository::statusAsksForTheKey()
{
    m_server->setRoute("GET", u"/api/follow/status"_qs, ScriptedResponse::json(200, "{}"));
    test::awaitTask(m_repository->status({u"equipes"_qs, 12}));
    const test::RecordedRequest request = m_server->requests().constFirst();
    QCOMPARE(request.query.queryItemValue(u"tables"_qs), u"equipes"_qs);
    // In the query the id travels as the text 12; in the body of follow and unfollow it is a JSON
    // number.
    QCOMPARE(request.query.queryItemValue(u"id_entre"_qs), u"12"_qs);
}

void TestFollowRepository::statusReadsTheAnswer_data()
{
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<bool>("following");
    QTest::addColumn<qint64>("count");
    QTest::newRow("following") << ScriptedResponse::json(200, R"({"following":true,"followers_count":3})") << true
                               << qint64(3);
    QTest::newRow("not following") << ScriptedResponse::json(200, R"({"following":false,"followers_count":1})") << false
                                   << qint64(1);
    // Only a JSON true means following: the number 1 gives false, and the count beside it is still
    // read as 2.
    QTest::newRow("following as 1") << ScriptedResponse::json(200, R"({"following":1,"followers_count":2})") << false
                                    << qint64(2);
    QTest::newRow("following as text") << ScriptedResponse::json(200, R"({"following":"true"})") << false << qint64(0);
    QTest::newRow("count missing") << ScriptedResponse::json(200, R"({"following":true})") << true << qint64(0);
    QTest::newRow("count null") << ScriptedResponse::json(200, R"({"followers_count":null})") << false << qint64(0);
    // A real count loses its fraction and is not rounded: 7.9 becomes 7.
    QTest::newRow("count real") << ScriptedResponse::json(200, R"({"followers_count":7.9})") << false << qint64(7);
    // No body at all gives the same defaults as missing fields: not following, 0 followers.
    QTest::newRow("empty body") << ScriptedResponse::empty(200) << false << qint64(0);
}

void TestFollowRepository::statusReadsTheAnswer()
{
    QFETCH(ScriptedResponse, answer);
    QFETCH(bool, following);
    QFETCH(qint64, count);
    m_server->setRoute("GET", u"/api/follow/status"_qs, answer);
    const FollowStatus status = test::awaitTask(m_repository->status({u"matchs"_qs, 4}));
    QCOMPARE(status.following, following);
    QCOMPARE(status.followersCount, count);
}

void TestFollowRepository::countOfAnotherTypeIsNotAFailure()
{
    m_server->setRoute("GET", u"/api/follow/status"_qs, ScriptedResponse::json(200, R"({"followers_count":"3"})"));
    // The text "3" is neither converted to 3 nor replaced by 0 as a null is; the call ends with a
    // JsonTypeError, which runTask() keeps in the outcome.
    const auto outcome = test::runTask(m_repository->status({u"equipes"_qs, 1}));
    QVERIFY(outcome.threw<json::JsonTypeError>());
}

void TestFollowRepository::followAndUnfollowSendTheKey_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::newRow("follow") << QByteArray("POST");
    QTest::newRow("unfollow") << QByteArray("DELETE");
}

void TestFollowRepository::followAndUnfollowSendTheKey()
{
    QFETCH(QByteArray, method);
    // The row's method selects both the scripted route and the repository call, so a call that
    // used the other verb would miss the route.
    m_server->setRoute(method, u"/api/follow"_qs, ScriptedResponse::json(200, R"({"message":"ok"})"));
    const FollowKey key{u"utilisateurs"_qs, 42};
    const auto outcome = test::runTask(method == "POST" ? m_repository->follow(key) : m_repository->unfollow(key));
    QVERIFY(outcome.succeeded());
    const test::RecordedRequest request = m_server->requests().constFirst();
    QCOMPARE(request.method, method);
    // The comparison is on serialized text, so the order of the keys and the unquoted 42 count
    // too.
    QCOMPARE(json::serializeJson(request.jsonBody()), QByteArray(R"({"tables":"utilisateurs","id_entre":42})"));
}

void TestFollowRepository::transportErrorsBecomeFailures_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("status") << QByteArray("GET") << u"/api/follow/status"_qs;
    QTest::newRow("follow") << QByteArray("POST") << u"/api/follow"_qs;
    QTest::newRow("unfollow") << QByteArray("DELETE") << u"/api/follow"_qs;
}

void TestFollowRepository::transportErrorsBecomeFailures()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    m_server->setRoute(method, path, ScriptedResponse::json(403, R"({"message":"Action non autorisée."})"));
    const FollowKey key{u"competitions"_qs, 9};
    // The three calls do not all give the same result type, so each branch is reduced to its
    // error, which the conditional can return as one type.
    const auto outcome = method == "GET" ? test::runTask(m_repository->status(key)).error
        : method == "POST"               ? test::runTask(m_repository->follow(key)).error
                                         : test::runTask(m_repository->unfollow(key)).error;
    try {
        // An exception_ptr can't be inspected directly; rethrowing it lets the handlers sort it by
        // type.
        std::rethrow_exception(outcome);
    } catch (const Failure &failure) {
        QCOMPARE(failure.message(), u"Action non autorisée."_qs);
        QCOMPARE(failure.statusCode(), std::optional<int>(403));
    } catch (...) {
        QFAIL("not a Failure");
    }
}

KELZA_TEST_GUILESS_MAIN(TestFollowRepository)
#include "tst_follow_repository.moc"
