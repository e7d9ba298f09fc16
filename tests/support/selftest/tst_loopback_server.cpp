/*
 * Drives the loopback server with a real QNetworkAccessManager and compares what each side saw. A
 * test scripts a route, sends a request through send(), and checks the Answer the client got or
 * the RecordedRequest the server kept. Covered are recording, sequences of answers, redirects, raw
 * multipart bodies, dropped connections and delays. Each test has its own server, so counts of
 * requests start from zero.
 */
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QCoro/QCoroSignal>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

#include <boost/json/value.hpp>

using namespace kelza::test;

namespace {

// What a test needs from a reply, copied out so that the reply itself can be deleted.
struct Answer
{
    // Stays 0 when no HTTP answer came, since the missing attribute converts to 0.
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QByteArray location;
};

// The request, method and body are taken by value: the coroutine may still be suspended after the
// caller's temporaries are gone. `manager` is only pointed to and must outlive the task.
QCoro::Task<Answer> send(QNetworkAccessManager *manager, QByteArray method, QNetworkRequest request, QByteArray body)
{
    // Qt follows redirects by default from version 6 on; with the manual policy a 302 reaches the
    // test as it is.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = manager->sendCustomRequest(request, method, body);
    // A reply that has already finished will not emit the signal again, and awaiting it would
    // hang.
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    // Everything is read before the reply is handed to deleteLater().
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll(),
                  reply->rawHeader("Location")};
    reply->deleteLater();
    co_return answer;
}

} // namespace

class TestLoopbackServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void recordsWhatTheClientSent()
    {
        LoopbackServer server;
        server.setRoute("POST", "/api/teams", ScriptedResponse::json(201, R"({"id":7})"));
        QNetworkAccessManager manager;
        // The query holds the word in percent-encoded UTF-8: %C3%A9t%C3%A9 must come back as "été"
        // below, while the path is recorded without the query.
        QNetworkRequest request(server.url("/api/teams?page=2&q=%C3%A9t%C3%A9"));
        request.setRawHeader("Authorization", "Bearer abc");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");

        const Answer answer = awaitTask(send(&manager, "POST", request, R"({"nom":"Zoé"})"));

        QCOMPARE(answer.status, 201);
        QCOMPARE(answer.body, QByteArray(R"({"id":7})"));
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest recorded = server.requests().first();
        QCOMPARE(recorded.method, QByteArray("POST"));
        QCOMPARE(recorded.path, QStringLiteral("/api/teams"));
        QCOMPARE(recorded.query.queryItemValue("page"), QStringLiteral("2"));
        QCOMPARE(recorded.query.queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("été"));
        // Looked up in lower case although it was sent as "Authorization": header names do not
        // depend on case.
        QCOMPARE(recorded.header("authorization"), QByteArray("Bearer abc"));
        QCOMPARE(recorded.jsonBody().at("nom").as_string(), "Zoé");
    }

    void answersASequenceThenRepeatsTheLast()
    {
        LoopbackServer server;
        server.setRouteSequence("GET", "/api/x",
                                {ScriptedResponse::html(500, "<html>panne</html>"), ScriptedResponse::empty(204),
                                 ScriptedResponse::json(200, boost::json::value{{"ok", true}})});
        QNetworkAccessManager manager;
        QList<int> statuses;
        // Four requests against three scripted answers: 500, 204, 200, and then the last one, 200,
        // again.
        for (int i = 0; i < 4; ++i)
            statuses.append(awaitTask(send(&manager, "GET", QNetworkRequest(server.url("/api/x")), {})).status);
        QCOMPARE(statuses, QList<int>({500, 204, 200, 200}));
        // A path without a route gets a 404, and it does not add to the count for /api/x.
        QCOMPARE(awaitTask(send(&manager, "GET", QNetworkRequest(server.url("/api/other")), {})).status, 404);
        QCOMPARE(server.requestsTo("/api/x").size(), 4);
    }

    void givesARedirectWithoutFollowingIt()
    {
        LoopbackServer server;
        // The .invalid domain is reserved and does not resolve, so a client that followed the
        // redirect would end in an error instead of a 302.
        server.setRoute("GET", "/api/old", ScriptedResponse::redirect(302, "http://elsewhere.invalid/api/new"));
        QNetworkAccessManager manager;
        const Answer answer = awaitTask(send(&manager, "GET", QNetworkRequest(server.url("/api/old")), {}));
        QCOMPARE(answer.status, 302);
        QCOMPARE(answer.location, QByteArray("http://elsewhere.invalid/api/new"));
    }

    void recordsAMultipartBodyRaw()
    {
        LoopbackServer server;
        server.setRoute("POST", "/api/upload", ScriptedResponse::json(200, "{}"));
        QNetworkAccessManager manager;
        auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, R"(form-data; name="logo"; filename="a.png")");
        // The length is given because the bytes contain a zero, where a plain C string would end.
        // The checks below show that the body is recorded past it.
        part.setBody(QByteArray("\x89PNG\r\n\x00\x01", 8));
        multipart->append(part);
        QNetworkReply *reply = manager.post(QNetworkRequest(server.url("/api/upload")), multipart);
        // The parts must live until the upload ends; as a child of the reply, the multipart is
        // deleted with it.
        multipart->setParent(reply);
        QTRY_VERIFY(reply->isFinished());
        reply->deleteLater();

        const RecordedRequest recorded = server.requests().first();
        QVERIFY(recorded.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(recorded.body.contains(QByteArray("\x89PNG\r\n\x00\x01", 8)));
        QVERIFY(recorded.body.contains(R"(filename="a.png")"));
    }

    void dropsTheConnectionWithoutAnAnswer()
    {
        LoopbackServer server;
        server.setRoute("GET", "/api/drop", ScriptedResponse::dropped());
        QNetworkAccessManager manager;
        const Answer answer = awaitTask(send(&manager, "GET", QNetworkRequest(server.url("/api/drop")), {}));
        // No status line was received, so the status is 0 and only the error tells what happened.
        QCOMPARE(answer.status, 0);
        QCOMPARE(answer.error, QNetworkReply::RemoteHostClosedError);
        // The network stack resends on its own before giving up.
        QVERIFY(server.requestsTo("/api/drop").size() >= 1);
        qInfo() << "requests seen for one dropped answer:" << server.requestsTo("/api/drop").size();
    }

    void delaysAnAnswerPastATransferTimeout()
    {
        LoopbackServer server;
        server.setRoute("GET", "/api/slow",
                        ScriptedResponse::json(200, "{}").withDelay(std::chrono::milliseconds(2000)));
        QNetworkAccessManager manager;
        QNetworkRequest request(server.url("/api/slow"));
        request.setTransferTimeout(50);
        const Answer answer = awaitTask(send(&manager, "GET", request, {}));
        QCOMPARE(answer.error, QNetworkReply::OperationCanceledError);
    }
};

KELZA_TEST_GUILESS_MAIN(TestLoopbackServer)
#include "tst_loopback_server.moc"
