#include "dev_server.h"
#include "support/test_main.h"
#include "write_rate.h"

#include <QStandardPaths>
#include <QTest>

using namespace kelza::devserver;

namespace {

const QString tooManyWrites =
    QStringLiteral("Trop d'envois en peu de temps : patientez un instant avant de réessayer.");

// The routes of the server as it declares them.
QList<RouteDeclaration> declaredRoutes()
{
    DevServer::Options options;
    options.console = [](const QString &) {};
    return DevServer(options).routes();
}

// A call by the account `userId` (none: without a token) from `address`.
struct RateCall
{
    HttpRequest request;
    QJsonObject user;

    RateCall(const QString &address, qint64 userId)
    {
        request.method = "POST";
        request.peer = QHostAddress(address);
        if (userId > 0)
            user = {{QStringLiteral("id"), userId}};
    }

    ApiCall call() const { return ApiCall{request, {}, user, {}}; }
};

} // namespace

class TestWriteRate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every route of the server is counted by its method, whenever it was added: each POST
    // adds a record or a member and is a kind of write of its own, of which an account may
    // make so many in a minute, the next one refused (429, a French message) and counted for
    // nothing until the window moves on; another account keeps its share. A route of another
    // method is never refused.
    void everyRouteIsCountedByItsMethod_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("pattern");
        for (const RouteDeclaration &route : declaredRoutes()) {
            if (route.counted == Counted::asWrite)
                QTest::newRow(qPrintable(QString::fromLatin1(route.method) + u' ' + route.pattern))
                    << route.method << route.pattern;
        }
    }

    void everyRouteIsCountedByItsMethod()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, pattern);
        constexpr int limit = 3;
        QDateTime now = QDateTime::currentDateTimeUtc();
        WriteRate rate([&now] { return now; }, WriteLimit{limit, 60});
        const RouteDeclaration route{method, pattern};
        const RateCall mine(QStringLiteral("127.0.0.1"), 7);
        const RateCall another(QStringLiteral("127.0.0.1"), 8);

        for (int n = 0; n < limit; ++n)
            QVERIFY(!rate.refuse(route, mine.call()));
        const std::optional<HttpResponse> refusal = rate.refuse(route, mine.call());

        if (method != "POST") {
            QVERIFY(!refusal);
            return;
        }
        QVERIFY(refusal);
        QCOMPARE(refusal->status, 429);
        QCOMPARE(QJsonDocument::fromJson(refusal->body).object().value(QStringLiteral("message")).toString(),
                 tooManyWrites);
        QVERIFY(!rate.refuse(route, another.call()));
        now = now.addSecs(59);
        QVERIFY(rate.refuse(route, mine.call()));
        now = now.addSecs(1);
        QVERIFY(!rate.refuse(route, mine.call()));
    }

    // The kinds are counted apart: one used up leaves the others.
    void kindsAreCountedApart()
    {
        QDateTime now = QDateTime::currentDateTimeUtc();
        WriteRate rate([&now] { return now; }, WriteLimit{1, 60});
        const RateCall mine(QStringLiteral("127.0.0.1"), 7);
        const RouteDeclaration teams{"POST", QStringLiteral("/teams")};
        const RouteDeclaration members{"POST", QStringLiteral("/teams/{id}/members")};

        QVERIFY(!rate.refuse(teams, mine.call()));
        QVERIFY(rate.refuse(teams, mine.call()));
        QVERIFY(!rate.refuse(members, mine.call()));
    }

    // The routes that make accounts or send the code confirming one are bounded per client
    // address (a third of the limit) and for everybody together (the limit), with or without
    // an account: many accounts are not made faster than one account may write. A call
    // refused is counted for nothing, and the window moves on.
    void signUpsAreBoundedPerAddressAndInTotal_data()
    {
        QTest::addColumn<QString>("pattern");
        QStringList patterns;
        for (const RouteDeclaration &route : declaredRoutes()) {
            if (route.counted == Counted::asSignUp) {
                QTest::newRow(qPrintable(route.pattern)) << route.pattern;
                patterns.append(route.pattern);
            }
        }
        QCOMPARE(patterns, QStringList({QStringLiteral("/auth/register"), QStringLiteral("/auth/resend-otp")}));
    }

    void signUpsAreBoundedPerAddressAndInTotal()
    {
        QFETCH(QString, pattern);
        QDateTime now = QDateTime::currentDateTimeUtc();
        WriteRate rate([&now] { return now; }, WriteLimit{6, 60});
        const RouteDeclaration route{"POST", pattern, Access::Public, Counted::asSignUp};
        // The status of the refusal, 0 when the call may go on.
        auto status = [&](const QString &address, qint64 userId = 0) {
            const std::optional<HttpResponse> refusal = rate.refuse(route, RateCall(address, userId).call());
            return refusal ? refusal->status : 0;
        };

        QCOMPARE(status(QStringLiteral("127.0.0.1")), 0);
        QCOMPARE(status(QStringLiteral("127.0.0.1")), 0);
        QCOMPARE(status(QStringLiteral("127.0.0.1")), 429);
        QCOMPARE(status(QStringLiteral("::ffff:127.0.0.1")), 429);
        QCOMPARE(status(QStringLiteral("127.0.0.2")), 0);
        QCOMPARE(status(QStringLiteral("127.0.0.2"), 7), 0);
        QCOMPARE(status(QStringLiteral("127.0.0.3"), 7), 0);
        QCOMPARE(status(QStringLiteral("::1")), 0);
        QCOMPARE(status(QStringLiteral("127.0.0.4")), 429);
        QCOMPARE(status(QStringLiteral("127.0.0.4"), 8), 429);
        now = now.addSecs(60);
        QCOMPARE(status(QStringLiteral("127.0.0.1")), 0);
        QCOMPARE(status(QStringLiteral("127.0.0.4")), 0);
    }

    // The shares of keys whose window is over are forgotten: a flood of accounts or
    // addresses leaves nothing behind a window later.
    void idleKeysAreForgotten()
    {
        QDateTime now = QDateTime::currentDateTimeUtc();
        RequestQuota quota([&now] { return now; }, 2, 60);
        for (int key = 0; key < 1000; ++key)
            QVERIFY(quota.take(QString::number(key)));
        QCOMPARE(quota.keyCount(), 1000);
        QVERIFY(quota.take(QStringLiteral("0")));
        QVERIFY(!quota.take(QStringLiteral("0")));

        now = now.addSecs(60);
        QVERIFY(quota.take(QStringLiteral("new")));

        QCOMPARE(quota.keyCount(), 1);
    }
};

KELZA_TEST_GUILESS_MAIN(TestWriteRate)
#include "tst_write_rate.moc"
