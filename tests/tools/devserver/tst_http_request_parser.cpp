#include "http_request_parser.h"

#include <QTest>

using kelza::devserver::HttpRequestParser;

class TestHttpRequestParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesARequestFedInPieces()
    {
        const QByteArray bytes = "POST /api/auth/login?x=1%202 HTTP/1.1\r\nHost: h\r\n"
                                 "Content-Type: application/json\r\nContent-Length: 7\r\n\r\n{\"a\":1}";
        HttpRequestParser parser;
        for (qsizetype i = 0; i < bytes.size() - 1; ++i) {
            parser.feed(bytes.mid(i, 1));
            QCOMPARE(parser.state(), HttpRequestParser::State::NeedMore);
        }
        parser.feed(bytes.right(1));
        QCOMPARE(parser.state(), HttpRequestParser::State::Ready);
        const auto request = parser.take();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/api/auth/login"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("x"), QUrl::FullyDecoded), QStringLiteral("1 2"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray("{\"a\":1}"));
        QVERIFY(parser.keepAlive());
    }

    void separatesTwoRequestsOnOneConnection()
    {
        HttpRequestParser parser;
        parser.feed("GET /a HTTP/1.1\r\n\r\nPUT /b HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        QCOMPARE(parser.state(), HttpRequestParser::State::Ready);
        QCOMPARE(parser.take().path, QStringLiteral("/a"));
        QVERIFY(parser.keepAlive());
        QCOMPARE(parser.state(), HttpRequestParser::State::Ready);
        const auto second = parser.take();
        QCOMPARE(second.method, QByteArray("PUT"));
        QCOMPARE(second.body, QByteArray("ok"));
        QVERIFY(!parser.keepAlive());
        QCOMPARE(parser.state(), HttpRequestParser::State::NeedMore);
    }

    void refusesMalformedRequests_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::newRow("no version") << QByteArray("GET /a\r\n\r\n") << 400;
        QTest::newRow("relative target") << QByteArray("GET a HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("header without colon") << QByteArray("GET /a HTTP/1.1\r\nbroken\r\n\r\n") << 400;
        QTest::newRow("negative length") << QByteArray("GET /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
        QTest::newRow("chunked body") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n") << 411;
        QTest::newRow("huge body") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n") << 413;
        QTest::newRow("endless head") << QByteArray("GET /a HTTP/1.1\r\nX: ") + QByteArray(70 * 1024, 'x') << 431;
    }

    void refusesMalformedRequests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        HttpRequestParser parser;
        parser.feed(bytes);
        QCOMPARE(parser.state(), HttpRequestParser::State::Invalid);
        QCOMPARE(parser.errorStatus(), status);
    }
};

QTEST_GUILESS_MAIN(TestHttpRequestParser)
#include "tst_http_request_parser.moc"
