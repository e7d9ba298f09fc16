#include "http_core/http_server.h"
#include "http_core/timer_source.h"
#include "support/test_main.h"

#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace kelza::httpcore;
using namespace std::chrono_literals;

namespace {

HttpResponse okAnswer()
{
    return HttpResponse::withBody(200, "text/plain", "ok");
}

// A client that writes raw bytes and keeps what comes back.
class RawClient
{
public:
    explicit RawClient(quint16 port) { m_socket.connectToHost(QHostAddress::LocalHost, port); }

    bool waitConnected() { return m_socket.waitForConnected(5000); }
    void send(const QByteArray &bytes) { m_socket.write(bytes); }
    QByteArray received()
    {
        m_received += m_socket.readAll();
        return m_received;
    }
    bool isClosed() const { return m_socket.state() == QAbstractSocket::UnconnectedState; }
    qint64 unsent() const { return m_socket.bytesToWrite(); }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

} // namespace

class TestHttpServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesUnreadableRequestsAtOnce_data();
    void refusesUnreadableRequestsAtOnce();
    void newClientsTakeTheSlotsOfTheLongestWaiting();
    void aFullServerTakesSlotsFromTheAddressHoldingMost();
    void idleAndSlowClientsDoNotKeepANormalOneWaiting();
    void aRefusedConnectionFreesItsSlot();
    void unreadAnswersHoldTheNextRequestBack();
    void requestsHeldOverAllConnectionsAreBounded();
    void oneIdleTimerPerConnectionUnderLoad();
    void tricklingBytesDoesNotKeepAConnection();
    void bodySentDuringADelayedAnswerIsNotBuffered();
};

void TestHttpServer::refusesUnreadableRequestsAtOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::newRow("bare line feeds") << QByteArray("GET / HTTP/1.1\nHost: h\n\n")
                                     << QByteArray("HTTP/1.1 400 Bad Request\r\n");
    QTest::newRow("signed length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: +5\r\n\r\nhello")
                                   << QByteArray("HTTP/1.1 400 Bad Request\r\n");
    QTest::newRow("head too large") << QByteArray("GET / HTTP/1.1\r\nX: ") + QByteArray(70 * 1024, 'x')
                                    << QByteArray("HTTP/1.1 431 Request Header Fields Too Large\r\n");
}

void TestHttpServer::refusesUnreadableRequestsAtOnce()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, statusLine);
    int handled = 0;
    HttpServer server([&handled](const HttpRequest &) {
        ++handled;
        return HttpServer::Reply::now(okAnswer());
    });
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    RawClient client(server.port());
    client.send(bytes);
    QTRY_VERIFY(client.received().contains("Connection: close\r\n\r\n"));
    QVERIFY(client.received().startsWith(statusLine));
    QCOMPARE(handled, 0);
}

void TestHttpServer::newClientsTakeTheSlotsOfTheLongestWaiting()
{
    ManualTimerSource timers;
    HttpServerOptions options;
    options.maxConnections = 3;
    options.timers = &timers;
    HttpServer server([](const HttpRequest &) { return HttpServer::Reply::now(okAnswer()); }, options);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    // Five clients that start a request and never finish it: each newcomer past the cap
    // takes the slot of the one that has waited longest.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 5; ++i) {
        slow.push_back(std::make_unique<RawClient>(server.port()));
        QVERIFY(slow.back()->waitConnected());
        slow.back()->send("GET / HTTP/1.1\r\nHo");
        QTRY_COMPARE(server.acceptedConnectionCount(), i + 1);
    }
    QTRY_VERIFY(slow[0]->isClosed() && slow[1]->isClosed());
    QCOMPARE(server.openConnectionCount(), 3);
    QVERIFY(!slow[2]->isClosed() && !slow[3]->isClosed() && !slow[4]->isClosed());
    // One idle timer for each connection, the evicted ones gone with theirs.
    QCOMPARE(timers.timerCount(), 2 * 3);

    // A client with a whole request is served meanwhile, in the slot of the third.
    RawClient quick(server.port());
    quick.send("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
    QTRY_VERIFY(quick.received().endsWith("\r\n\r\nok"));
    QVERIFY(quick.received().startsWith("HTTP/1.1 200 OK\r\n"));
    QTRY_VERIFY(slow[2]->isClosed());

    // The idle time-out closes the rest.
    timers.advance(5s);
    QTRY_VERIFY(slow[3]->isClosed() && slow[4]->isClosed() && quick.isClosed());
    QTRY_COMPARE(server.openConnectionCount(), 0);
}

void TestHttpServer::tricklingBytesDoesNotKeepAConnection()
{
    ManualTimerSource timers;
    HttpServerOptions options;
    options.timers = &timers;
    HttpServer server([](const HttpRequest &) { return HttpServer::Reply::now(okAnswer()); }, options);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    RawClient client(server.port());
    QTRY_COMPARE(server.openConnectionCount(), 1);

    const QByteArray request = "GET / HTTP/1.1\r\nHost: h\r\n\r\n";
    for (int i = 0; i < 3; ++i) {
        client.send(request.mid(i, 1));
        QTRY_COMPARE(server.bufferedRequestBytes(), i + 1);
        timers.advance(1600ms);
    }
    QVERIFY(!client.isClosed());
    timers.advance(200ms);
    QTRY_VERIFY(client.isClosed());
    QVERIFY(client.received().isEmpty());
}

void TestHttpServer::bodySentDuringADelayedAnswerIsNotBuffered()
{
    ManualTimerSource timers;
    HttpServerOptions options;
    options.limits = HttpLimits{4 * 1024, 1024 * 1024};
    options.timers = &timers;
    QList<QByteArray> handled;
    HttpServer server(
        [&handled](const HttpRequest &request) {
            return HttpServer::Reply{60s, [&handled, request] {
                                         handled.append(request.path.toUtf8());
                                         return okAnswer();
                                     }};
        },
        options);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    RawClient client(server.port());
    client.send("GET /slow HTTP/1.1\r\nHost: h\r\n\r\n");
    QTRY_COMPARE(timers.requestedWaits(), (QList<std::chrono::milliseconds>{5s, 60s}));

    // While the answer is delayed the client pushes a request of 32 times the limit.
    client.send("POST /big HTTP/1.1\r\nHost: h\r\nContent-Length: 33554432\r\n\r\n");
    client.send(QByteArray(32 * 1024 * 1024, 'x'));
    qint64 unsent = -1;
    qsizetype mostBuffered = 0;
    // Until the network's buffers are full and the client cannot write any more.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            mostBuffered = qMax(mostBuffered, server.bufferedRequestBytes());
            const bool stuck = client.unsent() == unsent;
            unsent = client.unsent();
            return stuck && unsent > 0;
        }(),
        20000);
    QVERIFY2(mostBuffered <= options.limits.maxHeaderBytes + options.limits.maxBodyBytes,
             QByteArray::number(mostBuffered).constData());

    // The idle time-out does not cut an answer being prepared.
    timers.advance(30s);
    QVERIFY(!client.isClosed());
    timers.advance(30s);
    QTRY_VERIFY(client.received().startsWith("HTTP/1.1 200 OK\r\n"));
    // Then the next request is read, and refused for its size without being handled.
    QTRY_VERIFY(client.received().contains("HTTP/1.1 413 Content Too Large\r\n"));
    QCOMPARE(handled, QList<QByteArray>{"/slow"});
}

// A full server: a newcomer takes the slot of the address holding the most connections,
// whichever address it comes from, so that one address cannot keep another out.
void TestHttpServer::aFullServerTakesSlotsFromTheAddressHoldingMost()
{
    ManualTimerSource timers;
    HttpServerOptions options;
    options.maxConnections = 4;
    options.timers = &timers;
    HttpServer server([](const HttpRequest &) { return HttpServer::Reply::now(okAnswer()); }, options);
    QVERIFY(server.listen(QHostAddress::Any, 0));
    auto connectFrom = [&server](const QString &address) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(address));
        socket->connectToHost(QHostAddress::LocalHost, server.port());
        return socket;
    };
    std::unique_ptr<QTcpSocket> other = connectFrom(QStringLiteral("127.0.0.2"));
    QTRY_COMPARE(server.openConnectionCount(), 1);
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < 3; ++i) {
        crowd.push_back(connectFrom(QStringLiteral("127.0.0.1")));
        QTRY_COMPARE(server.acceptedConnectionCount(), i + 2);
    }
    auto closed = [](const std::unique_ptr<QTcpSocket> &socket) {
        return socket->state() == QAbstractSocket::UnconnectedState;
    };
    // Another newcomer of the crowd's address takes a slot of its own address…
    crowd.push_back(connectFrom(QStringLiteral("127.0.0.1")));
    QTRY_VERIFY(closed(crowd.front()));
    // …and so does one of the other address, though the other one waited longest.
    std::unique_ptr<QTcpSocket> second = connectFrom(QStringLiteral("127.0.0.2"));
    QTRY_VERIFY(closed(crowd.at(1)));
    QCOMPARE(server.acceptedConnectionCount(), 6);
    QCOMPARE(server.openConnectionCount(), 4);
    QVERIFY(!closed(other) && !closed(second) && !closed(crowd.at(2)) && !closed(crowd.at(3)));
}

// Sixteen silent connections and a crowd that sends its heads a byte at a time, all from
// the same address as a normal client, more than the server holds: the normal client is
// answered without waiting for any time-out.
void TestHttpServer::idleAndSlowClientsDoNotKeepANormalOneWaiting()
{
    ManualTimerSource timers;
    HttpServerOptions options;
    options.timers = &timers;
    HttpServer server([](const HttpRequest &) { return HttpServer::Reply::now(okAnswer()); }, options);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 16; ++i)
        held.push_back(std::make_unique<RawClient>(server.port()));
    const QByteArray head = "GET /slow HTTP/1.1\r\nHost: h\r\n\r\n";
    for (int i = 0; i < options.maxConnections; ++i) {
        held.push_back(std::make_unique<RawClient>(server.port()));
        held.back()->send(head.left(1));
    }
    QTRY_COMPARE(server.acceptedConnectionCount(), 16 + options.maxConnections);
    for (int byte = 1; byte < 4; ++byte) {
        for (const auto &client : held)
            client->send(head.mid(byte, 1));
    }
    RawClient normal(server.port());
    normal.send("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
    QTRY_VERIFY(normal.received().endsWith("\r\n\r\nok"));
    QVERIFY(timers.requestedWaits().count(options.idleTimeout) > 0);
    QVERIFY(!timers.requestedWaits().contains(std::chrono::milliseconds(0)));
    QVERIFY(options.idleTimeout <= 5s);
}

// A refused connection gives its slot up at once and is closed shortly after its client
// stops sending, whether or not it reads the refusal.
void TestHttpServer::aRefusedConnectionFreesItsSlot()
{
    ManualTimerSource timers;
    HttpServerOptions options;
    options.maxConnections = 1;
    options.timers = &timers;
    HttpServer server([](const HttpRequest &) { return HttpServer::Reply::now(okAnswer()); }, options);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    RawClient refused(server.port());
    refused.send("GET / HTTP/1.1\nHost: h\n\n");
    QTRY_VERIFY(refused.received().startsWith("HTTP/1.1 400 Bad Request\r\n"));
    RawClient next(server.port());
    next.send("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
    QTRY_VERIFY(next.received().endsWith("\r\n\r\nok"));
    QTRY_VERIFY(refused.isClosed());

    RawClient lingering(server.port());
    lingering.send("GET / HTTP/1.1\nHost: h\n\n");
    QTRY_VERIFY(lingering.received().startsWith("HTTP/1.1 400 Bad Request\r\n"));
    QTRY_VERIFY(next.isClosed());
    timers.advance(options.refusalLinger - 1ms);
    QTest::qWait(20);
    QVERIFY(!lingering.isClosed());
    // Still sending (the rest of a large body): kept until it has been silent that long.
    const int restarts = timers.requestedWaits().count(options.refusalLinger);
    lingering.send("more of the body");
    QTRY_COMPARE(timers.requestedWaits().count(options.refusalLinger), restarts + 1);
    timers.advance(options.refusalLinger - 1ms);
    QTest::qWait(20);
    QVERIFY(!lingering.isClosed());
    timers.advance(1ms);
    QTRY_VERIFY(lingering.isClosed());
}

// A client that sends 200 requests for a large answer and reads none: the server writes
// no more than about one answer ahead.
void TestHttpServer::unreadAnswersHoldTheNextRequestBack()
{
    const QByteArray large(5 * 1024 * 1024, 'x');
    int handled = 0;
    HttpServer server([&](const HttpRequest &) {
        ++handled;
        return HttpServer::Reply::now(HttpResponse::withBody(200, "application/octet-stream", large));
    });
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.setReadBufferSize(64 * 1024);
    client.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(client.waitForConnected(5000));
    for (int i = 0; i < 200; ++i)
        client.write("GET /file HTTP/1.1\r\nHost: h\r\n\r\n");
    QTRY_COMPARE(handled, 1);
    QTest::qWait(200);
    QCOMPARE(handled, 1);

    // Reading lets the next ones through.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            client.readAll();
            return handled >= 3;
        }(),
        20000);
}

void TestHttpServer::requestsHeldOverAllConnectionsAreBounded()
{
    HttpServerOptions options;
    options.maxBufferedBytes = 4 * 1024 * 1024;
    int handled = 0;
    HttpServer server(
        [&handled](const HttpRequest &) {
            ++handled;
            return HttpServer::Reply::now(okAnswer());
        },
        options);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // Eight clients each send most of a 1 MiB body and stop.
    std::vector<std::unique_ptr<RawClient>> senders;
    for (int i = 0; i < 8; ++i) {
        senders.push_back(std::make_unique<RawClient>(server.port()));
        senders.back()->send("POST /up HTTP/1.1\r\nHost: h\r\nContent-Length: 1048576\r\n\r\n" +
                             QByteArray(1000 * 1000, 'x'));
    }
    int refused = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            refused = 0;
            for (const auto &sender : senders)
                refused += sender->received().startsWith("HTTP/1.1 503 Service Unavailable\r\n") ? 1 : 0;
            return refused >= 4 && server.bufferedRequestBytes() <= options.maxBufferedBytes;
        }(),
        20000);
    QVERIFY(server.bufferedRequestBytes() <= options.maxBufferedBytes);
    QCOMPARE(handled, 0);
}

// Many short requests on keep-alive connections: each connection keeps its two timers,
// restarted at each answer, none piling up.
void TestHttpServer::oneIdleTimerPerConnectionUnderLoad()
{
    ManualTimerSource timers;
    HttpServerOptions options;
    options.timers = &timers;
    HttpServer server([](const HttpRequest &) { return HttpServer::Reply::now(okAnswer()); }, options);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    RawClient a(server.port());
    RawClient b(server.port());
    for (int i = 1; i <= 50; ++i) {
        a.send("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
        b.send("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
        QTRY_COMPARE(a.received().count("HTTP/1.1 200 OK"), i);
        QTRY_COMPARE(b.received().count("HTTP/1.1 200 OK"), i);
    }
    QCOMPARE(timers.timerCount(), 4);
    QCOMPARE(timers.pendingCount(), 2);
}

KELZA_TEST_GUILESS_MAIN(TestHttpServer)
#include "tst_http_server.moc"
