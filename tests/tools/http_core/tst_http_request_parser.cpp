#include "http_core/http_request_parser.h"
#include "http_core/http_response.h"
#include "support/test_main.h"

#include <QTest>

using kelza::httpcore::HttpLimits;
using kelza::httpcore::HttpRequestParser;
using kelza::httpcore::HttpResponse;
using State = HttpRequestParser::State;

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
            QCOMPARE(parser.state(), State::NeedMore);
        }
        parser.feed(bytes.right(1));
        QCOMPARE(parser.state(), State::Ready);
        const auto request = parser.take();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/api/auth/login"));
        QCOMPARE(request.query.queryItemValue(QStringLiteral("x"), QUrl::FullyDecoded), QStringLiteral("1 2"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.headers.at(1).first, QByteArray("Content-Type"));
        QCOMPARE(request.body, QByteArray("{\"a\":1}"));
        QVERIFY(parser.keepAlive());
    }

    // A head near the limit arriving a byte at a time: each byte is examined once.
    void readsALargeHeadFedByteByByte()
    {
        QByteArray bytes = "GET /a HTTP/1.1\r\n";
        for (int i = 0; bytes.size() < 60 * 1024; ++i)
            bytes += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(40, 'v') + "\r\n";
        bytes += "\r\n";
        HttpRequestParser parser;
        for (const char c : bytes) {
            parser.feed(QByteArrayView(&c, 1));
            QVERIFY(parser.state() != State::Invalid);
        }
        QCOMPARE(parser.state(), State::Ready);
        QCOMPARE(parser.take().header("x-filler-0"), QByteArray(40, 'v'));
    }

    void separatesTwoRequestsOnOneConnection()
    {
        HttpRequestParser parser;
        parser.feed("GET /a HTTP/1.1\r\n\r\nPUT /b HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        QCOMPARE(parser.state(), State::Ready);
        QCOMPARE(parser.take().path, QStringLiteral("/a"));
        QVERIFY(parser.keepAlive());
        QCOMPARE(parser.state(), State::Ready);
        const auto second = parser.take();
        QCOMPARE(second.method, QByteArray("PUT"));
        QCOMPARE(second.body, QByteArray("ok"));
        QVERIFY(!parser.keepAlive());
        QCOMPARE(parser.state(), State::NeedMore);
    }

    void decodesAChunkedBody()
    {
        const QByteArray bytes =
            "POST /up HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
            "4;name=x\r\nWiki\r\n6\r\npedia \r\nE\r\nin \r\n\r\nchunks.\r\n0\r\nX-Trailer: 1\r\n\r\n"
            "GET /next HTTP/1.1\r\n\r\n";
        HttpRequestParser parser;
        QList<kelza::httpcore::HttpRequest> requests;
        for (qsizetype i = 0; i < bytes.size(); i += 5) {
            parser.feed(bytes.mid(i, 5));
            while (parser.state() == State::Ready)
                requests.append(parser.take());
        }
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].body, QByteArray("Wikipedia in \r\n\r\nchunks."));
        QCOMPARE(requests[0].header("x-trailer"), QByteArray());
        QCOMPARE(requests[1].path, QStringLiteral("/next"));
    }

    void refusesMalformedRequests_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::newRow("no version") << QByteArray("GET /a\r\n\r\n") << 400;
        QTest::newRow("relative target") << QByteArray("GET a HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("other version") << QByteArray("GET /a HTTP/2.0\r\n\r\n") << 505;
        QTest::newRow("header without colon") << QByteArray("GET /a HTTP/1.1\r\nbroken\r\n\r\n") << 400;
        QTest::newRow("space before colon") << QByteArray("GET /a HTTP/1.1\r\nHost : h\r\n\r\n") << 400;
        QTest::newRow("folded header") << QByteArray("GET /a HTTP/1.1\r\nX: a\r\n b\r\n\r\n") << 400;
        QTest::newRow("bare CR inside a value") << QByteArray("GET /a HTTP/1.1\r\nX: a\rSet: b\r\n\r\n") << 400;
        QTest::newRow("bare CR ending a line") << QByteArray("GET /a HTTP/1.1\r\nX: a\r\r\n\r\n") << 400;
        QTest::newRow("bare line feeds") << QByteArray("GET /a HTTP/1.1\nHost: h\n\n") << 400;
        QTest::newRow("one bare line feed, head unfinished") << QByteArray("GET /a HTTP/1.1\r\nHost: h\n") << 400;
        QTest::newRow("negative length") << QByteArray("GET /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
        QTest::newRow("signed length") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: +5\r\n\r\nhello") << 400;
        QTest::newRow("length with text") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5 5\r\n\r\n") << 400;
        QTest::newRow("two lengths") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n")
                                     << 400;
        QTest::newRow("length and chunked")
            << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n") << 400;
        QTest::newRow("unknown coding") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n") << 501;
        QTest::newRow("bad chunk size") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                        << 400;
        QTest::newRow("chunk without its CRLF")
            << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokX\r\n") << 400;
        QTest::newRow("huge body") << QByteArray("POST /a HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n") << 413;
        QTest::newRow("huge chunk") << QByteArray("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n7fffffff\r\n")
                                    << 413;
        QTest::newRow("endless head") << QByteArray("GET /a HTTP/1.1\r\nX: ") + QByteArray(70 * 1024, 'x') << 431;
    }

    void refusesMalformedRequests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        HttpRequestParser parser;
        parser.feed(bytes);
        QCOMPARE(parser.state(), State::Invalid);
        QCOMPARE(parser.errorStatus(), status);
        QCOMPARE(parser.bufferedBytes(), 0);
    }

    void chunkedBodyCountsAgainstTheLimit()
    {
        HttpRequestParser parser(HttpLimits{1024, 10});
        parser.feed("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n6\r\nabcdef\r\n");
        QCOMPARE(parser.state(), State::NeedMore);
        parser.feed("5\r\n");
        QCOMPARE(parser.state(), State::Invalid);
        QCOMPARE(parser.errorStatus(), 413);
    }

    void statusLinesCarryTheirReason_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("431") << 431 << QByteArray("HTTP/1.1 431 Request Header Fields Too Large\r\n");
        QTest::newRow("413") << 413 << QByteArray("HTTP/1.1 413 Content Too Large\r\n");
        QTest::newRow("unregistered") << 299 << QByteArray("HTTP/1.1 299 \r\n");
    }

    void statusLinesCarryTheirReason()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, line);
        HttpResponse response;
        response.status = status;
        QVERIFY(response.serialize(false).startsWith(line));
    }
};

KELZA_TEST_GUILESS_MAIN(TestHttpRequestParser)
#include "tst_http_request_parser.moc"
