#include "platform/http/transport.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "support/loopback_server.h"
#include "support/refused_port.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QFile>
#include <QHostAddress>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's allocator interface (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <unistd.h>
#endif

using namespace kelza;
using namespace kelza::http;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;
using kelza::test::VirtualSleeper;
using Kind = TransportErrorKind;

namespace {

// Accepts connections and writes `greeting` on each, or never a byte.
class RawServer
{
public:
    explicit RawServer(QByteArray greeting = {})
        : m_greeting(std::move(greeting))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                if (!m_greeting.isEmpty())
                    socket->write(m_greeting);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QByteArray m_greeting;
    QTcpServer m_server;
};

// Answers each request with `head`, then sends `bodyBytes` bytes of body (chunked when
// the head says so) a piece at a time as the client takes them: the server itself holds
// little, whatever the size.
class StreamingServer
{
public:
    StreamingServer(QByteArray head, qint64 bodyBytes)
        : m_head(std::move(head))
        , m_bodyBytes(bodyBytes)
        , m_chunked(m_head.contains("Transfer-Encoding: chunked"))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                auto sent = std::make_shared<qint64>(-1);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, sent] {
                    socket->readAll();
                    if (*sent < 0) {
                        *sent = 0;
                        socket->write(m_head);
                        feed(socket, *sent);
                    }
                });
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                                 [this, socket, sent] { feed(socket, *sent); });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    void feed(QTcpSocket *socket, qint64 &sent)
    {
        constexpr qint64 piece = 256 * 1024;
        if (sent < 0 || socket->bytesToWrite() >= piece || sent > m_bodyBytes)
            return;
        const qint64 size = qMin(piece, m_bodyBytes - sent);
        const QByteArray data(size, 'x');
        if (!m_chunked)
            socket->write(data);
        else if (size > 0)
            socket->write(QByteArray::number(size, 16) + "\r\n" + data + "\r\n");
        else
            socket->write("0\r\n\r\n");
        sent += size > 0 ? size : 1;
    }

    QByteArray m_head;
    qint64 m_bodyBytes;
    bool m_chunked;
    QTcpServer m_server;
};

// The bytes the process has allocated now (under AddressSanitizer), or its resident
// memory, which is more.
qint64 memoryInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
#endif
}

// Starts the task without waiting for it; the box says when it is done.
template<typename T>
std::shared_ptr<test::detail::TaskBox<T>> startTransportTask(QCoro::Task<T> task)
{
    auto box = std::make_shared<test::detail::TaskBox<T>>();
    test::detail::captureOutcome(std::move(task), box);
    return box;
}

RequestOptions requestTo(const QString &path, QByteArray method = "GET")
{
    RequestOptions options;
    options.method = std::move(method);
    options.path = path;
    return options;
}

} // namespace

class TestTransport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init();
    void cleanup();

    void resolvesPathsAgainstTheBase_data();
    void resolvesPathsAgainstTheBase();
    void sameOrigin_data();
    void sameOrigin();

    void decodesAnswers_data();
    void decodesAnswers();
    void statusOutsideSuccessIsBadResponse_data();
    void statusOutsideSuccessIsBadResponse();
    void unreachableServerIsConnectionError_data();
    void unreachableServerIsConnectionError();
    void failedTlsHandshakeIsBadCertificate();
    void connectTimeOutAppliesUntilTheRequestIsOut();
    void slowAnswerIsNeverCut();

    void answerOverTheLimitFails_data();
    void answerOverTheLimitFails();
    void answerOfExactlyTheLimitArrives();
    void answerOfManyReadsArrivesWhole();
    void answerOfManyRecordsArrivesWhole_data();
    void answerOfManyRecordsArrivesWhole();
    void answerTooLargeOnceDecodedFails();
    void destroyingTheTransportCancelsPendingRequests();

    void sendsHeadersBodyAndQuery();
    void multipartFormIsSentOnce();
    void unreadableFileFailsBeforeSending();
    void errorsNeverHoldTheAuthorizationHeader();

private:
    std::unique_ptr<Transport> transportFor(const QUrl &baseUrl);

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<VirtualSleeper> m_connectTimer;
};

void TestTransport::init()
{
    m_server = std::make_unique<LoopbackServer>();
    m_connectTimer = std::make_unique<VirtualSleeper>(VirtualSleeper::Mode::Manual);
}

void TestTransport::cleanup()
{
    m_server.reset();
    m_connectTimer->completeAll();
    m_connectTimer.reset();
}

std::unique_ptr<Transport> TestTransport::transportFor(const QUrl &baseUrl)
{
    TransportSettings settings;
    settings.baseUrl = baseUrl;
    settings.connectTimer = m_connectTimer.get();
    settings.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    return std::make_unique<Transport>(std::move(settings));
}

void TestTransport::resolvesPathsAgainstTheBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QueryParameters>("query");
    QTest::addColumn<QString>("expected");

    QTest::newRow("relative") << "https://club.example/api"
                              << "/teams" << QueryParameters{} << "https://club.example/api/teams";
    QTest::newRow("base with slash") << "https://club.example/api/"
                                     << "/teams/3" << QueryParameters{} << "https://club.example/api/teams/3";
    QTest::newRow("no leading slash") << "https://club.example/api"
                                      << "teams" << QueryParameters{} << "https://club.example/api/teams";
    QTest::newRow("absolute kept") << "https://club.example/api"
                                   << "https://cdn.example/x" << QueryParameters{} << "https://cdn.example/x";
    QTest::newRow("query encoded") << "https://club.example/api"
                                   << "/teams"
                                   << QueryParameters{{u"updated_since"_qs, u"2024-01-01T10:00:00+01:00"_qs},
                                                      {u"q"_qs, u"é & co"_qs}}
                                   << "https://club.example/api/teams?updated_since=2024-01-01T10%3A00%3A00%2B01%3A00"
                                      "&q=%C3%A9%20%26%20co";
    QTest::newRow("query appended") << "https://club.example/api"
                                    << "/teams?page=2" << QueryParameters{{u"per_page"_qs, u"20"_qs}}
                                    << "https://club.example/api/teams?page=2&per_page=20";
}

void TestTransport::resolvesPathsAgainstTheBase()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QueryParameters, query);
    QFETCH(QString, expected);

    RequestOptions options = requestTo(path);
    options.queryParameters = query;
    QCOMPARE(transportFor(QUrl(base))->resolve(options).toString(QUrl::FullyEncoded), expected);
}

void TestTransport::sameOrigin_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("same");

    QTest::newRow("same") << "https://club.example/api/teams" << true;
    QTest::newRow("explicit default port") << "https://club.example:443/storage/x" << true;
    QTest::newRow("host in capitals") << "https://CLUB.example/api" << true;
    QTest::newRow("other port") << "https://club.example:8443/api" << false;
    QTest::newRow("other scheme") << "http://club.example/api" << false;
    QTest::newRow("other host") << "https://club.example.evil/api" << false;
    QTest::newRow("sub-domain") << "https://cdn.club.example/api" << false;
    QTest::newRow("user info") << "https://x@club.example/api" << false;
}

void TestTransport::sameOrigin()
{
    QFETCH(QString, address);
    QFETCH(bool, same);
    QCOMPARE(transportFor(QUrl(u"https://club.example/api"_qs))->isSameOrigin(QUrl(address)), same);
}

void TestTransport::decodesAnswers_data()
{
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QByteArray>("decoded");

    QTest::newRow("object, key order kept")
        << ScriptedResponse::json(200, R"({"z":1,"a":2.0})") << QByteArray(R"({"z":1,"a":2E0})");
    QTest::newRow("list") << ScriptedResponse::json(201, R"([1,2])") << QByteArray("[1,2]");
    QTest::newRow("empty") << ScriptedResponse::empty(204) << QByteArray("null");
    QTest::newRow("html as text") << ScriptedResponse::html(200, "<p>ok</p>") << QByteArray(R"("<p>ok</p>")");
    QTest::newRow("half a surrogate pair as U+FFFD")
        << ScriptedResponse::json(200, R"({"data":[{"contenu":"<p>x\ud800y</p>"}]})")
        << QByteArray("{\"data\":[{\"contenu\":\"<p>x\xEF\xBF\xBDy</p>\"}]}");
    // Decoded on a worker thread.
    QByteArray large = "[";
    for (int i = 0; i < 50000; ++i)
        large += QByteArray::number(i) + ',';
    large[large.size() - 1] = ']';
    QTest::newRow("large list") << ScriptedResponse::json(200, large) << large;
}

void TestTransport::decodesAnswers()
{
    QFETCH(ScriptedResponse, answer);
    QFETCH(QByteArray, decoded);
    m_server->setRoute("GET", u"/api/x"_qs, answer);

    const Response response = test::awaitTask(transportFor(m_server->url(u"/api"_qs))->fetch(requestTo(u"/x"_qs)));
    QCOMPARE(response.statusCode, answer.status);
    QCOMPARE(json::serializeJson(response.data), decoded);
}

void TestTransport::statusOutsideSuccessIsBadResponse_data()
{
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::addColumn<QByteArray>("decoded");
    QTest::addColumn<QString>("message");

    const QString generic = QStringLiteral("Le serveur a répondu avec le statut HTTP %1.");
    QTest::newRow("422 json") << ScriptedResponse::json(422, R"({"message":"x"})") << QByteArray(R"({"message":"x"})")
                              << generic.arg(422);
    QTest::newRow("401 json") << ScriptedResponse::json(401, R"({"message":"Unauthenticated."})")
                              << QByteArray(R"({"message":"Unauthenticated."})") << generic.arg(401);
    QTest::newRow("503 html") << ScriptedResponse::html(503, "<h1>Down</h1>") << QByteArray(R"("<h1>Down</h1>")")
                              << generic.arg(503);
    QTest::newRow("404 empty") << ScriptedResponse::empty(404) << QByteArray("null") << generic.arg(404);
    QTest::newRow("304") << ScriptedResponse::empty(304) << QByteArray("null") << generic.arg(304);
    // Whatever its body, a 429 says what to do.
    QTest::newRow("429 html") << ScriptedResponse::html(429, "<h1>Too Many Requests</h1>")
                              << QByteArray(R"("<h1>Too Many Requests</h1>")")
                              << QStringLiteral("Trop de requêtes envoyées : patientez un instant avant de réessayer.");
}

void TestTransport::statusOutsideSuccessIsBadResponse()
{
    QFETCH(ScriptedResponse, answer);
    QFETCH(QByteArray, decoded);
    QFETCH(QString, message);
    m_server->setRoute("GET", u"/api/x"_qs, answer);

    const auto outcome = test::runTask(transportFor(m_server->url(u"/api"_qs))->fetch(requestTo(u"/x"_qs)));
    const std::optional<TransportError> error = outcome.errorAs<TransportError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::BadResponse);
    QVERIFY(error->response());
    QCOMPARE(error->response()->statusCode, answer.status);
    QCOMPARE(json::serializeJson(error->response()->data), decoded);
    QCOMPARE(error->message(), message);
}

void TestTransport::unreachableServerIsConnectionError_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/api").arg(test::refusedPort());
    QTest::newRow("unknown host") << u"http://kelza-test-host.invalid/api"_qs;
}

void TestTransport::unreachableServerIsConnectionError()
{
    QFETCH(QString, base);
    const auto outcome = test::runTask(transportFor(QUrl(base))->fetch(requestTo(u"/teams"_qs)));
    const std::optional<TransportError> error = outcome.errorAs<TransportError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::ConnectionError);
    QCOMPARE(error->response(), std::nullopt);
    QVERIFY(error->message());
}

void TestTransport::failedTlsHandshakeIsBadCertificate()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("No TLS backend on this machine");
    // A server that answers in plain HTTP cannot complete a TLS handshake.
    RawServer plain("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    const quint16 port = plain.port();
    const auto outcome = test::runTask(
        transportFor(QUrl(QStringLiteral("https://127.0.0.1:%1/api").arg(port)))->fetch(requestTo(u"/x"_qs)));
    const std::optional<TransportError> error = outcome.errorAs<TransportError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::BadCertificate);
}

void TestTransport::connectTimeOutAppliesUntilTheRequestIsOut()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("No TLS backend on this machine");
    // The TCP connection opens but the TLS handshake never completes.
    RawServer silent;
    auto transport = transportFor(QUrl(QStringLiteral("https://127.0.0.1:%1/api").arg(silent.port())));
    const auto box = startTransportTask(transport->fetch(requestTo(u"/x"_qs)));
    QCOMPARE(m_connectTimer->requestedWaits(), QList<std::chrono::milliseconds>{std::chrono::seconds(30)});

    m_connectTimer->advance(std::chrono::milliseconds(29999));
    QTest::qWait(50);
    QVERIFY(!box->done);
    m_connectTimer->advance(std::chrono::milliseconds(1));
    QTRY_VERIFY(box->done);
    const std::optional<TransportError> error = box->outcome.errorAs<TransportError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::ConnectionTimeout);
}

void TestTransport::slowAnswerIsNeverCut()
{
    m_server->setRoute("GET", u"/api/slow"_qs,
                       ScriptedResponse::json(200, R"({"ok":true})").withDelay(std::chrono::milliseconds(300)));
    // Far past the connect time-out while the server works on its answer (once
    // the client has taken note that its request is out).
    m_server->setRequestObserver([this](const test::RecordedRequest &) {
        QTimer::singleShot(50, this, [this] { m_connectTimer->advance(std::chrono::minutes(5)); });
    });
    const auto outcome = test::runTask(transportFor(m_server->url(u"/api"_qs))->fetch(requestTo(u"/slow"_qs)));
    QVERIFY(outcome.succeeded());
    QCOMPARE(m_connectTimer->pendingCount(), 0);
}

void TestTransport::answerOverTheLimitFails_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("bodyBytes");
    QTest::addColumn<qint64>("limit");

    const qint64 mib = 1024 * 1024;
    QTest::newRow("announced, default limit")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 33554433\r\n\r\n")
        << qint64(0) << defaultMaxResponseBytes;
    QTest::newRow("chunked, limit of the call")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n")
        << 256 * mib << mib;
    QTest::newRow("until the connection closes")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n") << 256 * mib
        << mib;
    QTest::newRow("error answer") << QByteArray("HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\n\r\n")
                                  << 256 * mib << mib;
}

void TestTransport::answerOverTheLimitFails()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, bodyBytes);
    QFETCH(qint64, limit);
    StreamingServer server(head, bodyBytes);
    RequestOptions options = requestTo(u"/big"_qs);
    options.maxResponseBytes = limit;

    // The most memory in use at any turn of the event loop during the request.
    const qint64 before = memoryInUse();
    qint64 most = before;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&most] { most = qMax(most, memoryInUse()); });
    sampler.start(0);
    const auto outcome =
        test::runTask(transportFor(QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(server.port())))->fetch(options));
    sampler.stop();

    const std::optional<TransportError> error = outcome.errorAs<TransportError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::Other);
    QCOMPARE(error->message(), u"Réponse du serveur trop volumineuse."_qs);
    QCOMPARE(error->response(), std::nullopt);
    const qint64 slack = 16 * 1024 * 1024;
    QVERIFY2(most - before < qMin(limit, bodyBytes) + slack, QByteArray::number(most - before).constData());
}

void TestTransport::answerOfExactlyTheLimitArrives()
{
    const qint64 limit = 1024 * 1024;
    StreamingServer server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1048576\r\n\r\n", limit);
    RequestOptions options = requestTo(u"/big"_qs);
    options.maxResponseBytes = limit;
    const Response response = test::awaitTask(
        transportFor(QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(server.port())))->fetch(options));
    QCOMPARE(response.data.as_string().size(), std::size_t(limit));
}

// Far more than the network stack holds at once: the body is read in many pieces, each
// in its place.
void TestTransport::answerOfManyReadsArrivesWhole()
{
    QByteArray text = "[0";
    for (int i = 1; text.size() < 3 * 1024 * 1024; ++i)
        text += R"(,"élément numéro )" + QByteArray::number(i) + R"( de la liste")";
    text += ']';
    m_server->setRoute("GET", u"/api/x"_qs, ScriptedResponse::json(200, text));

    const Response response = test::awaitTask(transportFor(m_server->url(u"/api"_qs))->fetch(requestTo(u"/x"_qs)));
    QVERIFY(response.data == json::parseJson(text));
}

// A page of thousands of records as a server sends them (many keys, nulls, small objects
// inside), several megabytes long: it takes more than three times its text once decoded, and
// still arrives.
void TestTransport::answerOfManyRecordsArrivesWhole_data()
{
    QTest::addColumn<QByteArray>("record");
    const QByteArray team = R"({"id":10,"nom":"Lions de Cocody 10","logo":null,"lieu":"Abidjan"})";
    QTest::newRow("matches with their teams")
        << R"({"id_equipe_domicile":10,"id_equipe_exterieur":60,"statut":1,"date_debut":"2025-03-01 15:00:00",)"
           R"("score_domicile":2,"score_exterieur":1,"home_team":)" +
            team + R"(,"away_team":)" + team + '}';
    QTest::newRow("whole matches")
        << R"({"id_utilisateur":2,"id_competition":null,"id_equipe_domicile":10,"id_equipe_exterieur":60,)"
           R"("statut":1,"date_debut":"2025-03-01","heure_debut":"15:00","id_annonciateur_public":null,)"
           R"("genre":"Masculin","categorie":null,"lieu":3,"saison":null,"id_arbitre_principal":12,)"
           R"("id_arbitre_de_touche_1":13,"id_arbitre_de_touche_2":null,"id_commentateur_1":14,)"
           R"("id_commentateur_2":null,"id_chronometreur":15,"home_team":)" +
            team + R"(,"away_team":)" + team +
            R"(,"competition":null,"field":{"id":3,"nom_terrain":"Stade Municipal","lieu":"Abidjan","photo":null},)"
            R"("game_events":[],"scores":[],"created_at":"2025-01-01T10:00:00.000000Z",)"
            R"("updated_at":"2025-01-01T10:00:00.000000Z"})";
}

void TestTransport::answerOfManyRecordsArrivesWhole()
{
    QFETCH(QByteArray, record);
    QByteArray text = R"({"data":[)";
    int count = 0;
    for (; text.size() < 4 * 1024 * 1024; ++count)
        text += (count ? R"(,{"id":)" : R"({"id":)") + QByteArray::number(count + 1) + ',' + record.mid(1);
    text += R"(],"current_page":1,"last_page":1})";
    m_server->setRoute("GET", u"/api/x"_qs, ScriptedResponse::json(200, text));

    const auto outcome = test::runTask(transportFor(m_server->url(u"/api"_qs))->fetch(requestTo(u"/x"_qs)));
    const std::optional<TransportError> error = outcome.errorAs<TransportError>();
    QVERIFY2(!error, error ? qPrintable(error->message().value_or(QString())) : "");
    QVERIFY(outcome.succeeded());
    QCOMPARE(outcome.value->data.at("data").as_array().size(), std::size_t(count));
}

// Three megabytes of small numbers would take twenty-four times that once decoded: the
// answer is refused like an oversized one, before its value is built.
void TestTransport::answerTooLargeOnceDecodedFails()
{
    QByteArray numbers = "[1";
    while (numbers.size() < 3 * 1024 * 1024)
        numbers += ",1";
    numbers += ']';
    m_server->setRoute("GET", u"/api/x"_qs, ScriptedResponse::json(200, numbers));

    const auto outcome = test::runTask(transportFor(m_server->url(u"/api"_qs))->fetch(requestTo(u"/x"_qs)));
    const std::optional<TransportError> error = outcome.errorAs<TransportError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::Other);
    QCOMPARE(error->message(), u"Réponse du serveur trop volumineuse."_qs);
    QCOMPARE(error->response(), std::nullopt);
}

void TestTransport::destroyingTheTransportCancelsPendingRequests()
{
    // Errors that reach the interceptors; none should, the transport being gone.
    class CountingInterceptor final : public Interceptor
    {
    public:
        explicit CountingInterceptor(int &errors)
            : m_errors(errors)
        { }
        QCoro::Task<ErrorOutcome> onError(TransportError error) override
        {
            ++m_errors;
            co_return ErrorOutcome(std::move(error));
        }

    private:
        int &m_errors;
    };

    RawServer silent;
    auto transport = transportFor(QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(silent.port())));
    int interceptedErrors = 0;
    transport->addInterceptor(std::make_unique<CountingInterceptor>(interceptedErrors));
    const auto first = startTransportTask(transport->fetch(requestTo(u"/a"_qs)));
    const auto second = startTransportTask(transport->fetch(requestTo(u"/b"_qs, "POST")));
    QVERIFY(!first->done && !second->done);

    transport.reset();
    for (const auto &box : {first, second}) {
        QVERIFY(box->done);
        const std::optional<TransportError> error = box->outcome.errorAs<TransportError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), Kind::Cancel);
        QCOMPARE(error->message(), u"La requête a été annulée."_qs);
    }
    QCOMPARE(interceptedErrors, 0);
}

void TestTransport::sendsHeadersBodyAndQuery()
{
    m_server->setRoute("PUT", u"/api/teams/3"_qs, ScriptedResponse::json(200, "{}"));
    RequestOptions options = requestTo(u"/teams/3"_qs, "PUT");
    options.body = json::parseJson(R"({"nom":"Étoile","id":3,"a":null})");
    options.queryParameters = {{u"updated_since"_qs, u"2024-05-01 10:00:00+02:00"_qs}};
    options.headers.set("X-Extra", "1");
    test::awaitTask(transportFor(m_server->url(u"/api"_qs))->fetch(options));

    const test::RecordedRequest request = m_server->requests().constFirst();
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QCOMPARE(request.header("X-Extra"), QByteArray("1"));
    QCOMPARE(request.body, QByteArray(R"({"nom":"Étoile","id":3,"a":null})"));
    QCOMPARE(request.query.queryItemValue(u"updated_since"_qs, QUrl::FullyDecoded), u"2024-05-01 10:00:00+02:00"_qs);
}

void TestTransport::multipartFormIsSentOnce()
{
    test::TemporaryFolder folder;
    QFile file(folder.filePath(u"logo équipe.png"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PNGDATA");
    file.close();

    m_server->setRoute("POST", u"/api/media"_qs, ScriptedResponse::json(201, R"({"id":1})"));
    MultipartForm form;
    form.addFile(u"fichier"_qs, file.fileName());
    form.addField(u"type"_qs, u"photo"_qs);
    form.addField(u"commentaire"_qs, u"Très \"beau\""_qs);
    form.addFile(u"image"_qs, file.fileName(), u"choisi.png"_qs);
    RequestOptions options = requestTo(u"/media"_qs, "POST");
    options.body = form;

    auto transport = transportFor(m_server->url(u"/api"_qs));
    test::awaitTask(transport->fetch(options));
    const test::RecordedRequest request = m_server->requests().constFirst();
    QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
    QVERIFY(request.body.contains("name=\"type\"\r\n\r\nphoto\r\n"));
    QVERIFY(request.body.contains("name=\"commentaire\"\r\n\r\nTr\xC3\xA8s %22beau%22\r\n") ||
            request.body.contains("Tr\xC3\xA8s \"beau\""));
    QVERIFY(request.body.contains("name=\"fichier\"; filename=\"logo \xC3\xA9quipe.png\""));
    QVERIFY(request.body.contains("name=\"image\"; filename=\"choisi.png\""));
    QVERIFY(request.body.contains("PNGDATA"));
    // The parts go in the order they were added, files and fields mixed.
    const QList<qsizetype> places{request.body.indexOf("name=\"fichier\""), request.body.indexOf("name=\"type\""),
                                  request.body.indexOf("name=\"commentaire\""), request.body.indexOf("name=\"image\"")};
    QVERIFY(places.first() >= 0);
    QVERIFY(std::is_sorted(places.begin(), places.end()));
    QVERIFY(form.isSent());

    // A copy of a sent form cannot go out again: it would leave with an empty body.
    const auto again = test::runTask(transport->fetch(options));
    const std::optional<TransportError> error = again.errorAs<TransportError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::Other);
    QCOMPARE(m_server->requests().size(), 1);
}

void TestTransport::unreadableFileFailsBeforeSending()
{
    MultipartForm form;
    form.addFile(u"avatar"_qs, u"/nonexistent/kelza/avatar.png"_qs);
    RequestOptions options = requestTo(u"/users/1/avatar"_qs, "POST");
    options.body = form;
    const auto outcome = test::runTask(transportFor(m_server->url(u"/api"_qs))->fetch(options));
    const std::optional<TransportError> error = outcome.errorAs<TransportError>();
    QVERIFY(error);
    QCOMPARE(error->kind(), Kind::Other);
    QVERIFY(m_server->requests().isEmpty());
}

void TestTransport::errorsNeverHoldTheAuthorizationHeader()
{
    m_server->setRoute("GET", u"/api/x"_qs, ScriptedResponse::json(403, R"({"message":"non"})"));
    RequestOptions options = requestTo(u"/x"_qs);
    options.headers.set("Authorization", "Bearer secret-token-123");
    options.queryParameters = {{u"q"_qs, u"recherche"_qs}};
    const auto outcome = test::runTask(transportFor(m_server->url(u"/api"_qs))->fetch(options));
    QCOMPARE(m_server->requests().constFirst().header("Authorization"), QByteArray("Bearer secret-token-123"));

    const std::optional<TransportError> error = outcome.errorAs<TransportError>();
    QVERIFY(error);
    QVERIFY(!error->options().headers.contains("Authorization"));
    const QByteArray text = error->what();
    QVERIFY(!text.contains("secret-token-123"));
    QVERIFY(!text.contains("recherche"));
    QVERIFY(text.contains("GET /x"));
}

KELZA_TEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
