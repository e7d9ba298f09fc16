#include "dev_server.h"
#include "http_core/timer_source.h"
#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace kelza::devserver;
using namespace std::chrono_literals;

using namespace kelza::devserver::test;

namespace {

// One request on a connection of its own, from a loopback address of its choice.
class RawRequest
{
public:
    RawRequest(quint16 port, const QString &from, const QByteArray &method, const QString &path,
               const QJsonObject &body, const QString &token = {})
    {
        const QByteArray json = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        QByteArray bytes = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
            "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) + "\r\n";
        if (!token.isEmpty())
            bytes += "Authorization: Bearer " + token.toUtf8() + "\r\n";
        m_socket.bind(QHostAddress(from));
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.write(bytes + "\r\n" + json);
    }

    // The status of the answer, 0 while there is none.
    int status()
    {
        m_received += m_socket.readAll();
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        if (end < 0)
            return 0;
        return m_received.mid(9, 3).toInt();
    }
    QJsonObject body()
    {
        status();
        return QJsonDocument::fromJson(m_received.mid(m_received.indexOf("\r\n\r\n") + 4)).object();
    }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

// The server over fresh demo data, its clock and its waits moved by hand.
struct Server
{
    Server()
    {
        DevServer::Options options;
        options.dataDir = dir.path();
        options.clock = [this] { return now; };
        options.console = [this](const QString &line) { console.append(line); };
        options.timers = &timers;
        server = std::make_unique<DevServer>(options);
        if (!server->start(QHostAddress::Any, 0))
            qFatal("cannot start the server");
    }

    void advance(std::chrono::milliseconds step)
    {
        now = now.addMSecs(step.count());
        timers.advance(step);
        QCoreApplication::processEvents();
    }

    // Sends and waits for the answer (the clock does not move).
    QJsonObject call(const QByteArray &method, const QString &path, const QJsonObject &body, int expected,
                     const QString &token = {})
    {
        RawRequest request(server->port(), QStringLiteral("127.0.0.1"), method, path, body, token);
        if (!QTest::qWaitFor([&] { return request.status() != 0; }, 10000))
            qWarning("no answer to %s", qPrintable(path));
        if (request.status() != expected)
            qWarning("%s answered %d", qPrintable(path), request.status());
        return request.body();
    }

    QString signIn(const QString &email, const QString &password)
    {
        return call("POST", QStringLiteral("/api/auth/login"),
                    {{QStringLiteral("EmailOuTelephone"), email}, {QStringLiteral("pass"), password}}, 200)
            .value(QStringLiteral("token"))
            .toString();
    }

    // The last code the console showed.
    QString lastCode() const
    {
        for (auto line = console.crbegin(); line != console.crend(); ++line) {
            if (line->startsWith(QStringLiteral("Code à usage unique")))
                return line->right(6);
        }
        return {};
    }

    int codesPrinted() const
    {
        return int(std::count_if(console.cbegin(), console.cend(), [](const QString &line) {
            return line.startsWith(QStringLiteral("Code à usage unique")) &&
                !line.contains(QStringLiteral("non envoyé"));
        }));
    }

    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    QStringList console;
    kelza::httpcore::ManualTimerSource timers;
    std::unique_ptr<DevServer> server;
};

} // namespace

class TestDevServerGuessing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heldAttemptsOnOneAccountPassOneAtATime();
    void codesAreLimitedPerAccount();
    void silentAndSlowClientsLockNobodyOut();
    void contactChangeStaysUniqueAtConfirmation();
    void passwordChangeEndsTheOtherSessions();
};

// Wrong passwords for one account sent at once over many connections, each from another
// loopback address: the first guess of each address is answered at once; each address's
// next one waits what the account's failures earned, passing one at a time. The account's
// owner signing in from an address that never failed is not held back.
void TestDevServerGuessing::heldAttemptsOnOneAccountPassOneAtATime()
{
    Server s;
    std::vector<std::unique_ptr<RawRequest>> guesses;
    auto guessFromEachAddress = [&] {
        for (int i = 0; i < 5; ++i) {
            guesses.push_back(std::make_unique<RawRequest>(
                s.server->port(), QStringLiteral("127.0.0.%1").arg(10 + i), "POST", QStringLiteral("/api/auth/login"),
                QJsonObject{{QStringLiteral("EmailOuTelephone"), managerEmail},
                            {QStringLiteral("pass"), QStringLiteral("guess%1").arg(guesses.size())}}));
        }
    };
    auto answered = [&guesses] {
        return int(std::count_if(guesses.begin(), guesses.end(), [](const auto &guess) { return guess->status(); }));
    };
    guessFromEachAddress();
    QTRY_COMPARE(answered(), 5);
    // None was held: the only waits are the connections' idle time-outs.
    const QList<std::chrono::milliseconds> waits = s.timers.requestedWaits();
    QCOMPARE(waits.count(kelza::httpcore::HttpServerOptions().idleTimeout), waits.size());

    guessFromEachAddress();
    // Every second guess is held; each waits the doubled wait of the failure before it.
    QTRY_COMPARE(s.timers.requestedWaits().count(4000ms), 5);
    for (const std::chrono::milliseconds wait : {4000ms, 8000ms, 16000ms, 16000ms, 16000ms}) {
        const int before = answered();
        s.advance(wait - 1ms);
        QTest::qWait(20);
        QCOMPARE(answered(), before);
        s.advance(1ms);
        QTRY_COMPARE(answered(), before + 1);
    }
    for (const auto &guess : guesses)
        QCOMPARE(guess->status(), 422);

    HttpRequest attempt;
    attempt.method = "POST";
    attempt.path = QStringLiteral("/api/auth/login");
    attempt.body = QJsonDocument(QJsonObject{{QStringLiteral("EmailOuTelephone"), managerEmail}}).toJson();
    // The account's wait holds the addresses that failed on it…
    attempt.peer = QHostAddress(QStringLiteral("127.0.0.12"));
    QCOMPARE(s.server->answerDelayMs(attempt), 16000);
    // …but not its owner elsewhere, who signs in at once.
    attempt.peer = QHostAddress(QStringLiteral("127.0.0.99"));
    QCOMPARE(s.server->answerDelayMs(attempt), 0);
    RawRequest owner(s.server->port(), QStringLiteral("127.0.0.99"), "POST", QStringLiteral("/api/auth/login"),
                     {{QStringLiteral("EmailOuTelephone"), managerEmail}, {QStringLiteral("pass"), managerPassword}});
    QTRY_COMPARE(owner.status(), 200);
    QVERIFY(!owner.body().value(QStringLiteral("token")).toString().isEmpty());
}

// Sixteen silent connections and more slow ones than the server holds, all from 127.0.0.1
// like the real client: its sign-in is answered at once, no time-out needed.
void TestDevServerGuessing::silentAndSlowClientsLockNobodyOut()
{
    Server s;
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 16 + 80; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, s.server->port());
        if (i >= 16)
            held.back()->write("P");
    }
    QTRY_VERIFY(std::all_of(held.cbegin(), held.cend(),
                            [](const auto &socket) { return socket->state() != QAbstractSocket::ConnectingState; }));
    for (const auto &socket : held)
        socket->write("O");
    RawRequest owner(s.server->port(), QStringLiteral("127.0.0.1"), "POST", QStringLiteral("/api/auth/login"),
                     {{QStringLiteral("EmailOuTelephone"), managerEmail}, {QStringLiteral("pass"), managerPassword}});
    QTRY_COMPARE(owner.status(), 200);
    QVERIFY(!owner.body().value(QStringLiteral("token")).toString().isEmpty());
}

void TestDevServerGuessing::codesAreLimitedPerAccount()
{
    Server s;
    const QJsonObject forgot{{QStringLiteral("email_ou_telephone"), managerEmail}};
    for (int i = 0; i < 3; ++i)
        s.call("POST", QStringLiteral("/api/auth/forgot-password"), forgot, 200);
    QCOMPARE(s.codesPrinted(), 3);
    // The same answer, but no fourth code within the quarter of an hour, by any path.
    const QJsonObject answer = s.call("POST", QStringLiteral("/api/auth/forgot-password"), forgot, 200);
    QCOMPARE(answer.value(QStringLiteral("message")).toString(),
             QStringLiteral("Si un compte correspond, un code de vérification a été envoyé."));
    s.call("POST", QStringLiteral("/api/auth/resend-otp"),
           {{QStringLiteral("telephone"), QStringLiteral("+2250700000002")}}, 429);
    QCOMPARE(s.codesPrinted(), 3);
    // Another account is not held back.
    s.call("POST", QStringLiteral("/api/auth/forgot-password"), {{QStringLiteral("email_ou_telephone"), adminEmail}},
           200);
    QCOMPARE(s.codesPrinted(), 4);
    s.now = s.now.addSecs(15 * 60);
    s.call("POST", QStringLiteral("/api/auth/forgot-password"), forgot, 200);
    QCOMPARE(s.codesPrinted(), 5);
}

// Two accounts ask for the same new e-mail; the second to confirm is refused.
void TestDevServerGuessing::contactChangeStaysUniqueAtConfirmation()
{
    Server s;
    const QString wanted = QStringLiteral("club@kelza.test");
    const QJsonObject request{{QStringLiteral("type"), QStringLiteral("email")}, {QStringLiteral("new_value"), wanted}};
    QStringList codes;
    QStringList tokens;
    for (const auto &[email, password] :
         {std::pair(managerEmail, managerPassword), std::pair(adminEmail, adminPassword)}) {
        tokens << s.signIn(email, password);
        s.call("POST", QStringLiteral("/api/auth/request-contact-change"), request, 200, tokens.last());
        codes << s.lastCode();
    }
    s.call("POST", QStringLiteral("/api/auth/confirm-contact-change"), {{QStringLiteral("otp"), codes[0]}}, 200,
           tokens[0]);
    const QJsonObject refused = s.call("POST", QStringLiteral("/api/auth/confirm-contact-change"),
                                       {{QStringLiteral("otp"), codes[1]}}, 422, tokens[1]);
    QCOMPARE(refused.value(QStringLiteral("message")).toString(), QStringLiteral("Cette valeur est déjà utilisée."));
    const auto owners = s.server->store().all(QStringLiteral("users"));
    QCOMPARE(std::count_if(owners.cbegin(), owners.cend(),
                           [&wanted](const QJsonObject &user) {
                               return user.value(QStringLiteral("email")).toString() == wanted;
                           }),
             1);
}

void TestDevServerGuessing::passwordChangeEndsTheOtherSessions()
{
    Server s;
    const QString here = s.signIn(managerEmail, managerPassword);
    const QString elsewhere = s.signIn(managerEmail, managerPassword);
    const QString admin = s.signIn(adminEmail, adminPassword);
    s.call("POST", QStringLiteral("/api/auth/change-password"),
           {{QStringLiteral("current_password"), managerPassword},
            {QStringLiteral("new_password"), QStringLiteral("Nouveau-2026")}},
           200, here);
    s.call("GET", QStringLiteral("/api/auth/user"), {}, 200, here);
    s.call("GET", QStringLiteral("/api/auth/user"), {}, 401, elsewhere);
    s.call("GET", QStringLiteral("/api/auth/user"), {}, 200, admin);
}

KELZA_TEST_GUILESS_MAIN(TestDevServerGuessing)
#include "tst_dev_server_guessing.moc"
