/*
 * Runs ApiClient against loopback servers and refused ports to check retries, token handling,
 * redirects and the shape of answers. Most clients come from clientFor(), which joins the
 * fixture's credential store, retry sleeper and connect timer and adds an interceptor that counts
 * attempts. Retry time is mostly virtual: an Immediate sleeper lets the waits pass at once, while
 * a Manual one holds a request in its wait so that a test can change the server, the token or the
 * client's lifetime in between. runTask() keeps a result or an exception, awaitTask() gives the
 * value, and startTask() leaves the request running.
 */
#include "core/network/api_client.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "support/in_memory_credential_store.h"
#include "support/loopback_server.h"
#include "support/refused_port.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/virtual_sleeper.h"

#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace kelza;
using namespace std::chrono_literals;
using kelza::http::TransportError;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;
using kelza::test::VirtualSleeper;
using Kind = kelza::http::TransportErrorKind;
using Waits = QList<std::chrono::milliseconds>;

namespace {

// A port free now, for a server that comes up during the test.
quint16 freePort()
{
    // Port 0 lets the system choose. The probe closes on return, so nothing of the test listens on
    // the port until a LoopbackServer is opened there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Starts the task without waiting for it; the box says when it is done.
template<typename T>
std::shared_ptr<test::detail::TaskBox<T>> startTask(QCoro::Task<T> task)
{
    // The test holds the box on its own, so it can poll done and read the outcome even after the
    // client is destroyed.
    auto box = std::make_shared<test::detail::TaskBox<T>>();
    test::detail::captureOutcome(std::move(task), box);
    return box;
}

// Turns the failure into a value, so that kind, response and options can be checked without a try
// block. The template keyword is needed because the type of outcome depends on T.
template<typename T>
std::optional<TransportError> transportErrorOf(const test::TaskOutcome<T> &outcome)
{
    return outcome.template errorAs<TransportError>();
}

// A credential store that answers only when told to, as a keychain reached over D-Bus.
class SlowCredentialStore final : public CredentialStore
{
public:
    explicit SlowCredentialStore(std::optional<QString> token)
        : m_token(std::move(token))
    { }

    QCoro::Task<std::optional<QString>> read(QString) override
    {
        // The second is never waited out: the gate is Manual and opens only through answer().
        // m_token is read after the wait, so the store must live until the read has ended.
        co_await m_gate.sleep(1s);
        co_return m_token;
    }
    // Writes and removals end at once and change nothing; read() keeps giving the token from the
    // constructor.
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }

    // Waiting reads go on within this call, which is why a test can check the restored token on
    // the very next line.
    void answer() { m_gate.completeAll(); }

private:
    std::optional<QString> m_token;
    VirtualSleeper m_gate{VirtualSleeper::Mode::Manual};
};

// Counts the attempts and the errors that the client's own interceptors pass on.
class CountingInterceptor final : public http::Interceptor
{
public:
    QCoro::Task<> onRequest(http::RequestOptions &) override
    {
        // Runs once per attempt, not once per request: a request with three retries adds 4.
        ++attempts;
        co_return;
    }
    QCoro::Task<http::ErrorOutcome> onError(TransportError error) override
    {
        ++errors;
        // The error is handed on as it came, so counting doesn't change what the caller gets.
        co_return http::ErrorOutcome(std::move(error));
    }

    int attempts = 0;
    int errors = 0;
};

// Waits on the real timer, and says when a wait has begun.
class WatchedTimerSleeper final : public Sleeper
{
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override { return m_timer.sleep(duration); }
    QCoro::Task<> sleepWhileAlive(std::chrono::milliseconds duration, const QObject *owner) override
    {
        // This method is no coroutine, so the count rises at the call itself, before the timer's
        // task is awaited. Plain sleep() is not counted.
        ++started;
        return m_timer.sleepWhileAlive(duration, owner);
    }

    int started = 0;

private:
    TimerSleeper m_timer;
};

} // namespace

class TestApiClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init();
    void cleanup();

    void sendsJsonRequests();
    void methodsAndBodies_data();
    void methodsAndBodies();

    void retriedRequestReturnsTheFourthAttemptsAnswer();
    void unreachableServerIsTriedFourTimes();
    void serverFoundUnreachableIsTriedOnceUntilItAnswers();
    void clientDestroyedDuringARetryWait();
    void requestOutlivesTheOwnersOfStoreAndSleeper();
    void retryWaitOnTheTimerEndsWithTheClient();
    void retryAfterAnUnauthorizedAnswerGoesOutWithoutToken();
    void answersAreNotRetried_data();
    void answersAreNotRetried();
    void unauthorizedDropsTheTokenBeforeTheCallerSeesTheError();
    void clearedTokenIsNoLongerSent();

    void storedToken_data();
    void storedToken();
    void firstRequestsWaitForTheStoredToken();
    void tokenDecidedDuringTheRestoreWins();
    void restoreOutlivesTheClientAndTheStoresOwner();

    void multipartUploadIsNotSentTwice();
    void bodyMustFitTheAskedType();
    void emptyBodyArrivesAsNone();

    void redirectToAnotherOriginGetsNoToken();
    void sameOriginRedirectKeepsTheToken();
    void otherOriginsNeverGetTheToken();

private:
    std::unique_ptr<ApiClient> clientFor(const QString &baseUrl, std::shared_ptr<CredentialStore> store = nullptr);
    // Depends on the port of the current server, so it is valid only between init() and cleanup().
    QString apiBase() const { return m_server->url(u"/api"_qs).toString(); }

    std::unique_ptr<LoopbackServer> m_server;
    std::shared_ptr<test::InMemoryCredentialStore> m_store;
    // A test that needs Manual waits replaces this before it calls clientFor(), since a client
    // keeps the sleeper it was built with.
    std::shared_ptr<VirtualSleeper> m_retryWaits;
    // Clients get this as a plain pointer, so it must outlive them; they are locals of the test
    // functions and end before the next init() replaces it.
    std::unique_ptr<VirtualSleeper> m_connectTimer;
    // Owned by the transport of the client that clientFor() built last, and valid only while that
    // client lives.
    CountingInterceptor *m_counter = nullptr;
};

void TestApiClient::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_store = std::make_shared<test::InMemoryCredentialStore>();
    // Waits end at once but are still recorded: the 1 s, 2 s and 3 s of a full retry series take
    // no real time and can be compared afterwards.
    m_retryWaits = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Immediate);
    // A connect timeout can't fire by itself here, so a failed connection comes from the refused
    // port and not from a slow machine.
    m_connectTimer = std::make_unique<VirtualSleeper>(VirtualSleeper::Mode::Manual);
}

void TestApiClient::cleanup()
{
    m_server.reset();
    // Completes what still waits on the two sleepers, so that no coroutine is left suspended when
    // the next init() replaces them.
    m_connectTimer->completeAll();
    m_retryWaits->completeAll();
}

// Without a store of its own the client gets m_store. Its token is read as the client is built, so
// entries and failures have to be set up before this call.
std::unique_ptr<ApiClient> TestApiClient::clientFor(const QString &baseUrl, std::shared_ptr<CredentialStore> store)
{
    ApiClientOptions options;
    options.baseUrl = baseUrl;
    options.connectTimer = m_connectTimer.get();
    auto client = std::make_unique<ApiClient>(store ? std::move(store) : m_store, m_retryWaits, options);
    auto counter = std::make_unique<CountingInterceptor>();
    // The pointer is taken before the move, after which the transport owns the counter.
    m_counter = counter.get();
    client->transport().addInterceptor(std::move(counter));
    return client;
}

void TestApiClient::sendsJsonRequests()
{
    m_server->setRoute("GET", u"/api/teams"_qs, ScriptedResponse::json(200, R"([{"id":1}])"));
    m_store->setEntry(u"access_token"_qs, u"tok-1"_qs);
    auto client = clientFor(apiBase());

    const auto response = test::awaitTask(client->get<boost::json::array>(u"/teams"_qs, {{u"page"_qs, u"2"_qs}}));
    QCOMPARE(response.statusCode, 200);
    QCOMPARE(json::serializeJson(*response.data), QByteArray(R"([{"id":1}])"));

    const test::RecordedRequest request = m_server->requests().constFirst();
    QCOMPARE(request.query.queryItemValue(u"page"_qs), u"2"_qs);
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    // The JSON content type is sent even though this GET has no body.
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
}

void TestApiClient::methodsAndBodies_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("withBody");

    QTest::newRow("post") << QByteArray("POST") << true;
    QTest::newRow("post without body") << QByteArray("POST") << false;
    QTest::newRow("put") << QByteArray("PUT") << true;
    QTest::newRow("delete") << QByteArray("DELETE") << false;
    QTest::newRow("delete with body") << QByteArray("DELETE") << true;
}

void TestApiClient::methodsAndBodies()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, withBody);
    m_server->setRoute(method, u"/api/teams/3/members"_qs, ScriptedResponse::json(200, R"({"ok":true})"));
    auto client = clientFor(apiBase());
    // nullopt means no body at all: the server then records an empty one, not the JSON text null.
    const std::optional<boost::json::value> body =
        withBody ? std::optional(json::parseJson(R"({"id_utilisateur":7,"poste":"Gardien"})")) : std::nullopt;

    const QString path = ApiConstants::teamMembers(3);
    const auto outcome = test::runTask(method == "POST"      ? client->post<boost::json::object>(path, body)
                                           : method == "PUT" ? client->put<boost::json::object>(path, body)
                                                             : client->deleteResource<boost::json::object>(path, body));
    QVERIFY(outcome.succeeded());
    QVERIFY(outcome.value->data->contains("ok"));

    // The general request() with the method as an argument must send the same as the named call
    // above, so the server ends up with two like requests.
    test::awaitTask(client->request<boost::json::object>(path, body, method));
    for (const test::RecordedRequest &request : m_server->requests()) {
        QCOMPARE(request.method, method);
        // The body is compared as text, so it must arrive compact and with its keys in the order
        // they were parsed.
        QCOMPARE(request.body, withBody ? QByteArray(R"({"id_utilisateur":7,"poste":"Gardien"})") : QByteArray());
    }
    // Without this count the loop above would also pass with one request missing.
    QCOMPARE(m_server->requests().size(), 2);
}

void TestApiClient::retriedRequestReturnsTheFourthAttemptsAnswer()
{
    m_retryWaits = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    const quint16 port = freePort();
    auto client = clientFor(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    const auto box = startTask(client->get<boost::json::object>(u"/teams/3"_qs));

    // Each wait is advanced by exactly its length. The attempts after 1 s and 2 s still find
    // nothing listening, and the refusal arrives through the event loop, hence the QTRY.
    for (const auto wait : {1s, 2s}) {
        QTRY_COMPARE(m_retryWaits->pendingCount(), 1);
        m_retryWaits->advance(wait);
    }
    // A third pending wait means that three attempts have failed.
    QTRY_COMPARE(m_retryWaits->pendingCount(), 1);
    // The server comes up before the fourth attempt.
    LoopbackServer server(port);
    server.setRoute("GET", u"/api/teams/3"_qs, ScriptedResponse::json(200, R"({"id":3})"));
    m_retryWaits->advance(3s);

    QTRY_VERIFY(box->done);
    QVERIFY(box->outcome.succeeded());
    QCOMPARE(json::serializeJson(*box->outcome.value->data), QByteArray(R"({"id":3})"));
    // One first attempt and a retry after each of the three waits make the 4 attempts below.
    QCOMPARE(m_retryWaits->requestedWaits(), (Waits{1s, 2s, 3s}));
    QCOMPARE(m_counter->attempts, 4);
}

void TestApiClient::unreachableServerIsTriedFourTimes()
{
    auto client = clientFor(QStringLiteral("http://127.0.0.1:%1/api").arg(test::refusedPort()));
    // A POST with a JSON body is retried like a GET; only the multipart upload further down is cut
    // short.
    const auto outcome = test::runTask(client->post(u"/teams"_qs, json::parseJson(R"({"nom":"A"})")));

    const std::optional<TransportError> error = transportErrorOf(outcome);
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::ConnectionError);
    // The first attempt's error: it carries no retry count.
    QVERIFY(!error->options().extra.contains(u"retryCount"_qs));
    QCOMPARE(m_retryWaits->requestedWaits(), (Waits{1s, 2s, 3s}));
    QCOMPARE(m_counter->attempts, 4);
}

// Once a request has found the server unreachable, the next ones give up after their
// first attempt, and wait less to connect; any answer (an error status too) says the
// server is back.
void TestApiClient::serverFoundUnreachableIsTriedOnceUntilItAnswers()
{
    const quint16 port = freePort();
    auto client = clientFor(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    QSignalSpy lost(client.get(), &ApiClient::serverLost);
    QSignalSpy answered(client.get(), &ApiClient::serverAnswered);

    QVERIFY(transportErrorOf(test::runTask(client->get(u"/teams"_qs))));
    QVERIFY(client->isServerUnreachable());
    // Four attempts failed, but the loss is signalled once for the request.
    QCOMPARE(lost.size(), 1);
    QCOMPARE(m_counter->attempts, 4);

    const auto second = test::runTask(client->post(u"/teams"_qs, json::parseJson(R"({"nom":"A"})")));
    QCOMPARE(transportErrorOf(second)->kind(), Kind::ConnectionError);
    // 4 attempts of the first request and a single one of the second.
    QCOMPARE(m_counter->attempts, 5);
    // The list has not grown: the second request gave up without any wait.
    QCOMPARE(m_retryWaits->requestedWaits(), (Waits{1s, 2s, 3s}));
    // It also waits less to connect than the first one did.
    QCOMPARE(m_connectTimer->requestedWaits(), (Waits{30s, 30s, 30s, 30s, ApiClient::unreachableConnectTimeout}));
    QCOMPARE(lost.size(), 1);
    QCOMPARE(answered.size(), 0);

    LoopbackServer server(port);
    server.setRoute("GET", u"/api/teams"_qs, ScriptedResponse::json(503, R"({"message":"maintenance"})"));
    // The 503 is still an error for its caller, yet it proves that the server answers, so the
    // unreachable state ends.
    QCOMPARE(transportErrorOf(test::runTask(client->get(u"/teams"_qs)))->response()->statusCode, 503);
    QVERIFY(!client->isServerUnreachable());
    QCOMPARE(answered.size(), 1);

    server.setRoute("GET", u"/api/teams"_qs, ScriptedResponse::json(200, "[]"));
    QVERIFY(test::runTask(client->get(u"/teams"_qs)).succeeded());
    // serverAnswered marks the change from unreachable to reachable, so a further answer doesn't
    // raise it again.
    QCOMPARE(answered.size(), 1);
    QCOMPARE(lost.size(), 1);
}

void TestApiClient::clientDestroyedDuringARetryWait()
{
    m_retryWaits = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    auto client = clientFor(QStringLiteral("http://127.0.0.1:%1/api").arg(test::refusedPort()));
    const auto box = startTask(client->get(u"/teams"_qs));
    // The client may only go once the request is inside its first wait, or the test would cover
    // another moment.
    QTRY_COMPARE(m_retryWaits->pendingCount(), 1);

    client.reset();
    m_retryWaits->completeAll();
    // A plain QVERIFY: the request has to end within the two calls above, without a turn of the
    // event loop.
    QVERIFY(box->done);
    const std::optional<TransportError> error = transportErrorOf(box->outcome);
    QVERIFY(error);
    // The caller gets the error of the attempt already made, not a special one for the vanished
    // client.
    QCOMPARE(error->kind(), Kind::ConnectionError);
    // No 2 s wait follows, so the request did not go on retrying without its client.
    QCOMPARE(m_retryWaits->requestedWaits(), Waits{1s});
}

// The providers that built the client are torn down while its request runs: the
// request still ends, on the store and sleeper the client keeps.
void TestApiClient::requestOutlivesTheOwnersOfStoreAndSleeper()
{
    auto store = std::make_shared<test::InMemoryCredentialStore>();
    auto sleeper = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    // A weak pointer lets the test reach the sleeper without keeping it alive, so expired() tells
    // whether the client's side still holds it.
    std::weak_ptr<VirtualSleeper> keptSleeper = sleeper;
    // Built by hand, because clientFor() takes the sleeper from m_retryWaits and that reference
    // would keep it alive.
    auto client = std::make_shared<ApiClient>(
        store, sleeper, ApiClientOptions{QStringLiteral("http://127.0.0.1:%1/api").arg(test::refusedPort())});
    const auto box = startTask(client->get(u"/teams"_qs));
    QTRY_COMPARE(sleeper->pendingCount(), 1);

    store.reset();
    sleeper.reset();
    QVERIFY(!keptSleeper.expired());
    // One round for each of the three waits. The attempt in between must be refused before the
    // next wait shows up, so the pending count is awaited anew each time.
    for (int wait = 0; wait < 3; ++wait) {
        QTRY_COMPARE(keptSleeper.lock()->pendingCount(), 1);
        keptSleeper.lock()->completeAll();
    }
    QTRY_VERIFY(box->done);
    QCOMPARE(transportErrorOf(box->outcome)->kind(), Kind::ConnectionError);
}

// The client goes (its container was disposed) while a request waits a second to try again:
// the request ends with the client, and nothing of it is left waiting for the timer.
void TestApiClient::retryWaitOnTheTimerEndsWithTheClient()
{
    auto sleeper = std::make_shared<WatchedTimerSleeper>();
    ApiClientOptions options;
    options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api").arg(test::refusedPort());
    options.connectTimer = m_connectTimer.get();
    // clientFor() only hands out the virtual sleeper, so the client for the real timer is built
    // here.
    auto client = std::make_unique<ApiClient>(m_store, sleeper, options);
    const auto box = startTask(client->get(u"/teams"_qs));
    QTRY_COMPARE(sleeper->started, 1);

    client.reset();
    // Checked at once and not with QTRY: waiting here would let the one-second timer run out and
    // hide a request that did not end with the client.
    QVERIFY(box->done);
    QCOMPARE(transportErrorOf(box->outcome)->kind(), Kind::ConnectionError);
}

void TestApiClient::retryAfterAnUnauthorizedAnswerGoesOutWithoutToken()
{
    m_retryWaits = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    const quint16 port = freePort();
    auto client = clientFor(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
    // The first attempt is prepared while this token is still set.
    client->setAuthToken(u"expired"_qs);
    const auto waiting = startTask(client->get(u"/teams"_qs));
    QTRY_COMPARE(m_retryWaits->pendingCount(), 1);

    // The server comes up and refuses the token on another request.
    LoopbackServer server(port);
    server.setRoute("GET", u"/api/auth/user"_qs, ScriptedResponse::json(401, R"({"message":"Unauthenticated."})"));
    server.setRoute("GET", u"/api/teams"_qs, ScriptedResponse::json(200, "{}"));
    // The 401 drops the token while the other request is still in its wait.
    const auto rejected = test::runTask(client->get(u"/auth/user"_qs));
    QCOMPARE(transportErrorOf(rejected)->response()->statusCode, 401);

    // The retry must take its header from the client's present state; repeating the first
    // attempt's headers would send the refused token again.
    m_retryWaits->advance(1s);
    QTRY_VERIFY(waiting->done);
    QVERIFY(waiting->outcome.succeeded());
    const QList<test::RecordedRequest> teams = server.requestsTo(u"/api/teams"_qs);
    // Only the retry is recorded, since the first attempt was refused before the server was up.
    QCOMPARE(teams.size(), 1);
    QVERIFY(!teams.constFirst().hasHeader("Authorization"));
}

void TestApiClient::answersAreNotRetried_data()
{
    QTest::addColumn<ScriptedResponse>("answer");
    // The rows cover server and client errors with JSON and HTML bodies: once an answer has
    // arrived, its status and format make no difference to retrying.
    QTest::newRow("500 json") << ScriptedResponse::json(500, R"({"message":"Server Error"})");
    QTest::newRow("503 html") << ScriptedResponse::html(503, "<h1>Maintenance</h1>");
    QTest::newRow("422") << ScriptedResponse::json(422, R"({"message":"x","errors":{}})");
}

void TestApiClient::answersAreNotRetried()
{
    QFETCH(ScriptedResponse, answer);
    m_server->setRoute("GET", u"/api/x"_qs, answer);
    auto client = clientFor(apiBase());
    const std::optional<TransportError> error = transportErrorOf(test::runTask(client->get(u"/x"_qs)));
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::BadResponse);
    QCOMPARE(error->response()->statusCode, answer.status);
    QCOMPARE(m_server->requests().size(), 1);
    // No wait was even asked for, so the request was not about to be sent again.
    QVERIFY(m_retryWaits->requestedWaits().isEmpty());
}

void TestApiClient::unauthorizedDropsTheTokenBeforeTheCallerSeesTheError()
{
    m_server->setRoute("GET", u"/api/auth/user"_qs, ScriptedResponse::json(401, R"({"message":"Unauthenticated."})"));
    m_server->setRoute("GET", u"/api/teams"_qs, ScriptedResponse::json(200, "[]"));
    auto client = clientFor(apiBase());
    client->setAuthToken(u"expired"_qs);
    QStringList events;
    // The listener looks at the token at the moment it is told, which shows that the token was
    // dropped first and the listeners were called second.
    client->unauthorized().addListener(
        [&events, &client] { events << (client->token() ? u"told with token"_qs : u"told without token"_qs); });

    const auto outcome = test::runTask(client->get(u"/auth/user"_qs));
    // Added only after runTask() has returned, so its place in the list shows that the listener
    // ran before the caller had the error.
    events << u"caller"_qs;
    QCOMPARE(events, QStringList({u"told without token"_qs, u"caller"_qs}));
    QCOMPARE(transportErrorOf(outcome)->response()->statusCode, 401);
    // A 401 is not tried again without the token; only later requests go out without it.
    QCOMPARE(m_server->requests().size(), 1);
    QVERIFY(m_retryWaits->requestedWaits().isEmpty());

    test::awaitTask(client->get(u"/teams"_qs));
    QVERIFY(!m_server->requestsTo(u"/api/teams"_qs).constFirst().hasHeader("Authorization"));
}

void TestApiClient::clearedTokenIsNoLongerSent()
{
    m_server->setRoute("POST", u"/api/auth/logout"_qs, ScriptedResponse::empty(204));
    auto client = clientFor(apiBase());
    client->setAuthToken(u"t1"_qs);
    test::awaitTask(client->post(u"/auth/logout"_qs));
    // Clearing affects what is sent from here on: the first logout carries Bearer t1, the second
    // has no header.
    client->clearAuthToken();
    test::awaitTask(client->post(u"/auth/logout"_qs));

    QCOMPARE(m_server->requests().at(0).header("Authorization"), QByteArray("Bearer t1"));
    QVERIFY(!m_server->requests().at(1).hasHeader("Authorization"));
    QCOMPARE(client->token(), std::nullopt);
}

void TestApiClient::storedToken_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("stored") << std::optional<QString>(u"abc"_qs) << false << QByteArray("Bearer abc");
    QTest::newRow("empty text") << std::optional<QString>(u""_qs) << false << QByteArray();
    QTest::newRow("none") << std::optional<QString>() << false << QByteArray();
    // A failing store costs only the token: the restore still counts as finished and requests go
    // out without the header.
    QTest::newRow("store fails") << std::optional<QString>(u"abc"_qs) << true << QByteArray();
}

void TestApiClient::storedToken()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, failing);
    QFETCH(QByteArray, header);
    if (stored)
        m_store->setEntry(u"access_token"_qs, *stored);
    // Set before clientFor(), as the read starts with the client.
    m_store->setFailing(failing);
    m_server->setRoute("GET", u"/api/auth/user"_qs, ScriptedResponse::json(200, R"({"id":1})"));

    auto client = clientFor(apiBase());
    // The in-memory store answers at once, so the restore is over by the time the client has been
    // built.
    QVERIFY(client->isTokenRestored());
    // An empty expected header stands for a client without a token.
    QCOMPARE(client->token().has_value(), !header.isEmpty());
    test::awaitTask(client->get(u"/auth/user"_qs));
    QCOMPARE(m_server->requests().constFirst().header("Authorization"), header);
}

void TestApiClient::firstRequestsWaitForTheStoredToken()
{
    auto store = std::make_shared<SlowCredentialStore>(u"stored-token"_qs);
    m_server->setRoute("GET", u"/api/auth/user"_qs, ScriptedResponse::json(200, R"({"id":1})"));
    auto client = clientFor(apiBase(), store);
    const auto first = startTask(client->get(u"/auth/user"_qs));
    // Two requests are started to show that one restore holds back and then releases both.
    const auto second = startTask(client->get(u"/auth/user"_qs));
    QVERIFY(!client->isTokenRestored());
    // Turns the event loop for 20 ms, so that a request that did not wait would have time to reach
    // the server.
    QTest::qWait(20);
    QVERIFY(m_server->requests().isEmpty());

    store->answer();
    QTRY_VERIFY(first->done && second->done);
    QVERIFY(first->outcome.succeeded() && second->outcome.succeeded());
    // The two may arrive in either order, so the same header is expected of both.
    for (const test::RecordedRequest &request : m_server->requests())
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer stored-token"));
}

void TestApiClient::tokenDecidedDuringTheRestoreWins()
{
    auto signedIn = std::make_shared<SlowCredentialStore>(u"old"_qs);
    auto client = clientFor(apiBase(), signedIn);
    // Set while the read is still suspended, so the stored "old" arrives later and must not
    // replace it.
    client->setAuthToken(u"new"_qs);
    signedIn->answer();
    QVERIFY(client->isTokenRestored());
    QCOMPARE(client->token(), std::optional<QString>(u"new"_qs));

    auto signedOut = std::make_shared<SlowCredentialStore>(u"old"_qs);
    auto other = clientFor(apiBase(), signedOut);
    // Clearing is a decision too: the late answer must not bring the old token back.
    other->clearAuthToken();
    signedOut->answer();
    QCOMPARE(other->token(), std::nullopt);
}

// The client and the store's owner are gone while the stored token is still being read:
// the read ends on the store, which goes once it has.
void TestApiClient::restoreOutlivesTheClientAndTheStoresOwner()
{
    auto store = std::make_shared<SlowCredentialStore>(u"stored-token"_qs);
    std::weak_ptr<SlowCredentialStore> keptStore = store;
    auto client = clientFor(apiBase(), store);
    QVERIFY(!client->isTokenRestored());

    // Client first, then the test's own reference: after both, only the running read can be what
    // keeps the store alive.
    client.reset();
    store.reset();
    QVERIFY(!keptStore.expired());
    // lock() holds the store for this one statement, so the resumed read can't destroy it while
    // answer() is still running.
    keptStore.lock()->answer();
    // The store must go once the read is over; a reference kept beyond that would make this time
    // out.
    QTRY_VERIFY(keptStore.expired());
}

void TestApiClient::multipartUploadIsNotSentTwice()
{
    // Holds the uploaded file on disk and is declared before the client, so it is removed after
    // the client has ended.
    test::TemporaryFolder folder;
    QFile file(folder.filePath(u"logo.png"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PNG");
    // Closing writes the buffered bytes out before the form refers to the file by its name.
    file.close();
    http::MultipartForm form;
    form.addFile(u"logo"_qs, file.fileName());

    auto client = clientFor(QStringLiteral("http://127.0.0.1:%1/api").arg(test::refusedPort()));
    const auto outcome = test::runTask(client->uploadFile(ApiConstants::teamLogo(3), form));
    const std::optional<TransportError> error = transportErrorOf(outcome);
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::ConnectionError);
    QVERIFY(!error->options().extra.contains(u"retryCount"_qs));
    // Other requests go on to wait 2 s and 3 s; the upload stops after the first wait.
    QCOMPARE(m_retryWaits->requestedWaits(), Waits{1s});
    // The counter sees the first attempt and the single retry. The error checked above has no
    // retryCount, so the caller gets that of the first attempt.
    QCOMPARE(m_counter->attempts, 2);
}

void TestApiClient::bodyMustFitTheAskedType()
{
    m_server->setRoute("GET", u"/api/list"_qs, ScriptedResponse::json(200, "[1]"));
    m_server->setRoute("GET", u"/api/object"_qs, ScriptedResponse::json(200, R"({"a":1})"));
    m_server->setRoute("GET", u"/api/html"_qs, ScriptedResponse::html(200, "<p>maintenance</p>"));
    auto client = clientFor(apiBase());

    // All three requests are finished before the loop body first runs, because the list is built
    // in full: an array where an object is asked, the reverse, and HTML.
    for (const auto &error : {transportErrorOf(test::runTask(client->get<boost::json::object>(u"/list"_qs))),
                              transportErrorOf(test::runTask(client->get<boost::json::array>(u"/object"_qs))),
                              transportErrorOf(test::runTask(client->get<boost::json::object>(u"/html"_qs)))}) {
        QVERIFY(error);
        QCOMPARE(error->kind(), Kind::Other);
        // The server did answer with 200, but the mismatch is reported without that response.
        QCOMPARE(error->response(), std::nullopt);
    }
    // The shape check comes after the interceptors: they saw no error.
    QCOMPARE(m_counter->errors, 0);
    QCOMPARE(m_server->requests().size(), 3);

    // Without a type argument any JSON value is accepted, so the array refused above comes
    // through.
    const auto any = test::awaitTask(client->get(u"/list"_qs));
    QVERIFY(any.data->is_array());
}

void TestApiClient::emptyBodyArrivesAsNone()
{
    m_server->setRoute("DELETE", u"/api/news/4"_qs, ScriptedResponse::empty(204));
    m_server->setRoute("POST", u"/api/news/4/like"_qs, ScriptedResponse::empty(200));
    auto client = clientFor(apiBase());

    // An empty body is not a type mismatch: even with an object or array asked for, the data is
    // nullopt and the call succeeds, for 204 and 200 alike.
    QCOMPARE(test::awaitTask(client->deleteResource<boost::json::object>(ApiConstants::newsById(4))).data,
             std::nullopt);
    QCOMPARE(test::awaitTask(client->post<boost::json::array>(ApiConstants::newsLike(4))).data, std::nullopt);
    const auto response = test::awaitTask(client->post(ApiConstants::newsLike(4)));
    QCOMPARE(response.statusCode, 200);
    QCOMPARE(response.data, std::nullopt);
}

void TestApiClient::redirectToAnotherOriginGetsNoToken()
{
    // Both servers are on the loopback host but on different ports, which makes them different
    // origins.
    LoopbackServer elsewhere;
    elsewhere.setRoute("GET", u"/api/me"_qs, ScriptedResponse::json(200, "{}"));
    m_server->setRoute("GET", u"/api/me"_qs, ScriptedResponse::redirect(302, elsewhere.url(u"/api/me"_qs).toEncoded()));
    auto client = clientFor(apiBase());
    client->setAuthToken(u"secret"_qs);

    const std::optional<TransportError> error = transportErrorOf(test::runTask(client->get(u"/me"_qs)));
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::BadResponse);
    // The caller gets the 302 itself as an error, not the 200 scripted on the other server.
    QCOMPARE(error->response()->statusCode, 302);
    // Holds whether or not a request got there: one that did must not carry the token.
    for (const test::RecordedRequest &request : elsewhere.requests())
        QVERIFY(!request.hasHeader("Authorization"));
}

void TestApiClient::sameOriginRedirectKeepsTheToken()
{
    // The target has no host, so it resolves against the requested URL and stays on the same
    // origin.
    m_server->setRoute("GET", u"/api/old"_qs, ScriptedResponse::redirect(301, "/api/new"));
    m_server->setRoute("GET", u"/api/new"_qs, ScriptedResponse::json(200, R"({"moved":true})"));
    auto client = clientFor(apiBase());
    client->setAuthToken(u"t"_qs);

    const auto response = test::awaitTask(client->get<boost::json::object>(u"/old"_qs));
    QVERIFY(response.data->contains("moved"));
    QVERIFY(!m_server->requestsTo(u"/api/new"_qs).isEmpty());
    // Covers the request to the old path and the redirected one; both need the header.
    for (const test::RecordedRequest &request : m_server->requests())
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer t"));
}

void TestApiClient::otherOriginsNeverGetTheToken()
{
    LoopbackServer elsewhere;
    elsewhere.setRoute("GET", u"/x"_qs, ScriptedResponse::json(200, "{}"));
    auto client = clientFor(apiBase());
    client->setAuthToken(u"secret"_qs);

    // An absolute URL is used as it is and not appended to the base, so the request leaves the
    // API's origin even though the client holds a token.
    test::awaitTask(client->get(elsewhere.url(u"/x"_qs).toString()));
    QVERIFY(!elsewhere.requests().constFirst().hasHeader("Authorization"));
}

KELZA_TEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
