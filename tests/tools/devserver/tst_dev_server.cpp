#include "dev_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using kelza::devserver::DevServer;

namespace {

const QString managerEmail = QStringLiteral("gestionnaire@kelza.test");
const QString managerPassword = QStringLiteral("Coach-2026");
const QString adminEmail = QStringLiteral("admin@kelza.test");
const QString adminPassword = QStringLiteral("Admin-2026");

struct Answer
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray contentType;
    QByteArray body;

    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    QJsonArray data() const { return object().value(QStringLiteral("data")).toArray(); }
};

// A server on a free loopback port over a temporary data folder, and a client for it.
class Peer
{
public:
    explicit Peer(const QString &dataDir, bool reset = false)
    {
        DevServer::Options options;
        options.dataDir = dataDir;
        options.reset = reset;
        options.console = [this](const QString &line) { console.append(line); };
        server = std::make_unique<DevServer>(options);
        QVERIFY2(server->start(QHostAddress::LocalHost, 0), qPrintable(server->errorString()));
        network.setProxy(QNetworkProxy::NoProxy);
    }

    Answer send(const QByteArray &method, const QString &path, const QJsonObject &body = {}, const QString &token = {})
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server->port()).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        request.setRawHeader("Accept", "application/json");
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        const QByteArray bytes = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        QNetworkReply *reply = network.sendCustomRequest(request, method, bytes);
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
            reply->abort();
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.error = reply->error();
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        answer.body = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    Answer get(const QString &apiPath, const QString &token)
    {
        return send("GET", QStringLiteral("/api") + apiPath, {}, token);
    }

    QString signIn(const QString &identifier, const QString &password)
    {
        const Answer answer =
            send("POST", QStringLiteral("/api/auth/login"),
                 {{QStringLiteral("EmailOuTelephone"), identifier}, {QStringLiteral("pass"), password}});
        return answer.object().value(QStringLiteral("token")).toString();
    }

    // The last 6-digit code the server printed.
    QString lastCode() const
    {
        static const QRegularExpression code(QStringLiteral("(\\d{6})$"));
        for (auto it = console.crbegin(); it != console.crend(); ++it) {
            const auto match = code.match(*it);
            if (it->startsWith(QStringLiteral("Code")) && match.hasMatch())
                return match.captured(1);
        }
        return {};
    }

    QStringList console;
    std::unique_ptr<DevServer> server;
    QNetworkAccessManager network;
};

QList<qint64> idsOf(const QJsonArray &items)
{
    QList<qint64> ids;
    for (const QJsonValue &item : items)
        ids.append(item.toObject().value(QStringLiteral("id")).toInteger());
    return ids;
}

} // namespace

class TestDevServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void signsInWithEmailOrTelephone_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("e-mail") << managerEmail;
        QTest::newRow("e-mail in capitals") << managerEmail.toUpper();
        QTest::newRow("telephone with blanks") << QStringLiteral("+225 07 00 00 00 02");
    }

    void signsInWithEmailOrTelephone()
    {
        QFETCH(QString, identifier);
        QTemporaryDir dir;
        Peer peer(dir.path());
        const Answer login =
            peer.send("POST", QStringLiteral("/api/auth/login"),
                      {{QStringLiteral("EmailOuTelephone"), identifier}, {QStringLiteral("pass"), managerPassword}});
        QCOMPARE(login.status, 200);
        const QJsonObject user = login.object().value(QStringLiteral("user")).toObject();
        QCOMPARE(user.value(QStringLiteral("email")).toString(), managerEmail);
        QCOMPARE(user.value(QStringLiteral("statut")).toInt(), 3);
        QVERIFY(user.value(QStringLiteral("is_admin")).isBool());
        QVERIFY(!login.body.contains("hash"));
        const QString token = login.object().value(QStringLiteral("token")).toString();
        QVERIFY(token.size() >= 32);

        const Answer me = peer.get(QStringLiteral("/auth/user"), token);
        QCOMPARE(me.status, 200);
        QCOMPARE(me.object().value(QStringLiteral("id")), user.value(QStringLiteral("id")));

        QCOMPARE(peer.send("POST", QStringLiteral("/api/auth/logout"), {}, token).status, 200);
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), token).status, 401);
    }

    void refusesBadSignIns_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong password") << managerEmail << QStringLiteral("coach-2026") << false << 422;
        QTest::newRow("unknown account") << QStringLiteral("personne@kelza.test") << managerPassword << false << 422;
        QTest::newRow("no password") << managerEmail << QString() << false << 422;
        QTest::newRow("player without password")
            << QStringLiteral("yann.kouadio@kelza.test") << QStringLiteral("x") << false << 422;
        QTest::newRow("blocked account") << managerEmail << managerPassword << true << 403;
    }

    void refusesBadSignIns()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, password);
        QFETCH(bool, blocked);
        QFETCH(int, status);
        QTemporaryDir dir;
        Peer peer(dir.path());
        if (blocked) {
            auto &store = peer.server->store();
            QJsonObject manager = *store.findFirst(QStringLiteral("users"), [](const QJsonObject &u) {
                return u.value(QStringLiteral("email")).toString() == managerEmail;
            });
            manager.insert(QStringLiteral("is_blocked"), true);
            store.replace(QStringLiteral("users"), manager);
        }
        const Answer answer =
            peer.send("POST", QStringLiteral("/api/auth/login"),
                      {{QStringLiteral("EmailOuTelephone"), identifier}, {QStringLiteral("pass"), password}});
        QCOMPARE(answer.status, status);
        QVERIFY(!answer.object().value(QStringLiteral("message")).toString().isEmpty());
        QVERIFY(!answer.object().contains(QStringLiteral("token")));
    }

    void checksTheBearerToken_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString path :
             {QStringLiteral("/teams"), QStringLiteral("/matches"), QStringLiteral("/competitions"),
              QStringLiteral("/fields"), QStringLiteral("/activities"), QStringLiteral("/news"),
              QStringLiteral("/conversations"), QStringLiteral("/notifications"),
              QStringLiteral("/notifications/unread-count"), QStringLiteral("/teams/1")})
            QTest::newRow(qPrintable(path)) << path;
    }

    void checksTheBearerToken()
    {
        QFETCH(QString, path);
        QTemporaryDir dir;
        Peer peer(dir.path());
        QCOMPARE(peer.get(path, {}).status, 401);
        QCOMPARE(peer.get(path, QStringLiteral("inconnu")).status, 401);
        QCOMPARE(peer.get(path, peer.signIn(managerEmail, managerPassword)).status, 200);
    }

    void signsUpWithAPhoneCodeShownOnTheConsoleOnly()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QJsonObject form{{QStringLiteral("nom"), QStringLiteral("Bakayoko")},
                               {QStringLiteral("prenoms"), QStringLiteral("Awa")},
                               {QStringLiteral("email"), QStringLiteral("awa@exemple.ci")},
                               {QStringLiteral("telephone"), QStringLiteral("+225 01 02 03 04 05")},
                               {QStringLiteral("pass"), QStringLiteral("secret1")}};
        const Answer registered = peer.send("POST", QStringLiteral("/api/auth/register"), form);
        QCOMPARE(registered.status, 201);
        const QJsonObject user = registered.object().value(QStringLiteral("user")).toObject();
        QCOMPARE(user.value(QStringLiteral("telephone")).toString(), QStringLiteral("+225 01 02 03 04 05"));
        QCOMPARE(user.value(QStringLiteral("statut")).toInt(), 1);
        const QString token = registered.object().value(QStringLiteral("token")).toString();
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), token).status, 200);

        const Answer again = peer.send("POST", QStringLiteral("/api/auth/register"), form);
        QCOMPARE(again.status, 422);
        QVERIFY(again.object().value(QStringLiteral("errors")).toObject().contains(QStringLiteral("email")));

        const QJsonObject phone{{QStringLiteral("telephone"), user.value(QStringLiteral("telephone"))}};
        const Answer resent = peer.send("POST", QStringLiteral("/api/auth/resend-otp"), phone);
        QCOMPARE(resent.status, 200);
        const QString code = peer.lastCode();
        QCOMPARE(code.size(), 6);
        QVERIFY(!resent.object().contains(QStringLiteral("otp")));
        QVERIFY(!resent.body.contains(code.toLatin1()));

        QJsonObject wrong = phone;
        wrong.insert(QStringLiteral("otp"),
                     code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000"));
        QCOMPARE(peer.send("POST", QStringLiteral("/api/auth/verify-phone"), wrong).status, 422);
        QJsonObject right = phone;
        right.insert(QStringLiteral("otp"), code);
        QCOMPARE(peer.send("POST", QStringLiteral("/api/auth/verify-phone"), right).status, 200);
        QCOMPARE(peer.send("POST", QStringLiteral("/api/auth/verify-phone"), right).status, 422); // used up
        QCOMPARE(peer.signIn(QStringLiteral("awa@exemple.ci"), QStringLiteral("secret1")).isEmpty(), false);
    }

    void recoversAPassword()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString oldToken = peer.signIn(managerEmail, managerPassword);
        const QJsonObject who{{QStringLiteral("email_ou_telephone"), managerEmail}};
        const Answer asked = peer.send("POST", QStringLiteral("/api/auth/forgot-password"), who);
        QCOMPARE(asked.status, 200);
        const QString code = peer.lastCode();
        QVERIFY(!asked.body.contains(code.toLatin1()));
        // An unknown account gets the same answer and no code.
        QCOMPARE(peer.send("POST", QStringLiteral("/api/auth/forgot-password"),
                           {{QStringLiteral("email_ou_telephone"), QStringLiteral("x@y.z")}})
                     .body,
                 asked.body);
        QCOMPARE(peer.lastCode(), code);

        auto reset = [&](const QString &otp, const QString &password) {
            QJsonObject body = who;
            body.insert(QStringLiteral("otp"), otp);
            body.insert(QStringLiteral("new_password"), password);
            return peer.send("POST", QStringLiteral("/api/auth/reset-password"), body).status;
        };
        QCOMPARE(reset(code, QStringLiteral("court")), 422);
        QCOMPARE(reset(QStringLiteral("12345x"), QStringLiteral("nouveau-mdp")), 422);
        QCOMPARE(reset(code, QStringLiteral("nouveau-mdp")), 200);
        QVERIFY(peer.signIn(managerEmail, managerPassword).isEmpty());
        QVERIFY(!peer.signIn(managerEmail, QStringLiteral("nouveau-mdp")).isEmpty());
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), oldToken).status, 401);
    }

    void pagesTheTeamsAndFiltersByChangeTime()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        const Answer first = peer.get(QStringLiteral("/teams"), token);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.object().value(QStringLiteral("current_page")).toInt(), 1);
        QCOMPARE(first.object().value(QStringLiteral("last_page")).toInt(), 2);
        const int total = first.object().value(QStringLiteral("total")).toInt();
        QVERIFY(total >= 12);
        const Answer second = peer.get(QStringLiteral("/teams?page=2"), token);
        QSet<qint64> ids;
        for (const qint64 id : idsOf(first.data()) + idsOf(second.data()))
            ids.insert(id);
        QCOMPARE(ids.size(), total);

        const QJsonObject newest = second.data().last().toObject();
        const QString since = newest.value(QStringLiteral("updated_at")).toString();
        QVERIFY(since.endsWith(QLatin1Char('Z')));
        const Answer changed = peer.get(
            QStringLiteral("/teams?updated_since=") + QString::fromLatin1(QUrl::toPercentEncoding(since)), token);
        QCOMPARE(idsOf(changed.data()), QList<qint64>{newest.value(QStringLiteral("id")).toInteger()});
        QCOMPARE(peer.get(QStringLiteral("/teams?updated_since=demain"), token).status, 422);

        // The members the client reads.
        const QJsonObject team = first.data().first().toObject();
        for (const char *key : {"id", "id_utilisateur", "nom", "lieu", "logo", "statut", "members_count", "statistics",
                                "owner", "competitions", "created_at", "updated_at"})
            QVERIFY2(team.contains(QLatin1String(key)), key);
        const Answer detail =
            peer.get(QStringLiteral("/teams/%1").arg(team.value(QStringLiteral("id")).toInteger()), token);
        QVERIFY(!detail.object().value(QStringLiteral("members")).toArray().isEmpty());
    }

    void showsEachUserOwnNotificationsAndReadMarks()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString manager = peer.signIn(managerEmail, managerPassword);
        const QString admin = peer.signIn(adminEmail, adminPassword);
        auto unread = [&](const QString &token) {
            return peer.get(QStringLiteral("/notifications/unread-count"), token)
                .object()
                .value(QStringLiteral("count"))
                .toInt();
        };
        QCOMPARE(unread(manager), 4);
        QCOMPARE(unread(admin), 2);
        const QJsonArray mine = peer.get(QStringLiteral("/notifications"), manager).data();
        const QJsonArray theirs = peer.get(QStringLiteral("/notifications"), admin).data();
        QCOMPARE(mine.size(), 6);
        for (const qint64 id : idsOf(theirs))
            QVERIFY(!idsOf(mine).contains(id));

        QJsonObject target;
        for (const QJsonValue &n : mine) {
            if (n.toObject().value(QStringLiteral("statut_lecture")).toString() == QLatin1String("non lu"))
                target = n.toObject();
        }
        const QString watermark = mine.last().toObject().value(QStringLiteral("updated_at")).toString();
        const qint64 id = target.value(QStringLiteral("id")).toInteger();
        QCOMPARE(peer.send("PUT", QStringLiteral("/api/notifications/%1/read").arg(id), {}, manager).status, 200);
        QCOMPARE(unread(manager), 3);
        QCOMPARE(peer.send("PUT", QStringLiteral("/api/notifications/%1/read").arg(idsOf(theirs).first()), {}, manager)
                     .status,
                 404);

        // The next pull brings the read state.
        const QJsonArray pulled = peer.get(QStringLiteral("/notifications?updated_since=") + watermark, manager).data();
        const QJsonObject updated = pulled.last().toObject();
        QCOMPARE(updated.value(QStringLiteral("id")).toInteger(), id);
        QCOMPARE(updated.value(QStringLiteral("statut_lecture")).toString(), QStringLiteral("lu"));

        QCOMPARE(peer.send("PUT", QStringLiteral("/api/notifications/read-all"), {}, manager).status, 200);
        QCOMPARE(unread(manager), 0);
        QCOMPARE(unread(admin), 2);
    }

    void answersAFriendlyMatchProposal()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString manager = peer.signIn(managerEmail, managerPassword);
        const QString admin = peer.signIn(adminEmail, adminPassword);
        QJsonObject notification;
        for (const QJsonValue &n : peer.get(QStringLiteral("/notifications"), manager).data()) {
            if (n.toObject().value(QStringLiteral("proposition")).isObject())
                notification = n.toObject();
        }
        const qint64 proposal = notification.value(QStringLiteral("id_proposition")).toInteger();
        QVERIFY(proposal > 0);
        const QString path = QStringLiteral("/api/propositions/%1").arg(proposal);
        QCOMPARE(peer.send("PUT", path, {{QStringLiteral("statut"), 1}}, admin).status, 403);
        QCOMPARE(peer.send("PUT", path, {{QStringLiteral("statut"), 3}}, manager).status, 422);
        QCOMPARE(peer.send("PUT", path, {{QStringLiteral("statut"), 2}}, manager).status, 200);
        const Answer detail = peer.get(
            QStringLiteral("/notifications/%1").arg(notification.value(QStringLiteral("id")).toInteger()), manager);
        QCOMPARE(
            detail.object().value(QStringLiteral("proposition")).toObject().value(QStringLiteral("statut")).toInt(), 2);
    }

    void createsEditsAndDeletesTeams()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString manager = peer.signIn(managerEmail, managerPassword);
        auto total = [&] {
            return peer.get(QStringLiteral("/teams"), manager).object().value(QStringLiteral("total")).toInt();
        };
        const int before = total();
        const Answer created = peer.send("POST", QStringLiteral("/api/teams"),
                                         {{QStringLiteral("nom"), QStringLiteral("ES Plateau Vétérans")}}, manager);
        QCOMPARE(created.status, 201);
        const QJsonObject team = created.object();
        QCOMPARE(team.value(QStringLiteral("nom")).toString(), QStringLiteral("ES Plateau Vétérans"));
        QVERIFY(team.value(QStringLiteral("lieu")).isNull());
        QCOMPARE(team.value(QStringLiteral("statut")).toInt(), 1);
        QCOMPARE(total(), before + 1);
        QCOMPARE(
            peer.send("POST", QStringLiteral("/api/teams"), {{QStringLiteral("nom"), QStringLiteral(" ")}}, manager)
                .status,
            422);

        // A plain member may neither create nor edit a team.
        peer.send("POST", QStringLiteral("/api/auth/register"),
                  {{QStringLiteral("nom"), QStringLiteral("Kra")},
                   {QStringLiteral("prenoms"), QStringLiteral("Luc")},
                   {QStringLiteral("email"), QStringLiteral("luc@exemple.ci")},
                   {QStringLiteral("telephone"), QStringLiteral("0102")},
                   {QStringLiteral("pass"), QStringLiteral("secret1")}});
        const QString member = peer.signIn(QStringLiteral("luc@exemple.ci"), QStringLiteral("secret1"));
        const QString path = QStringLiteral("/api/teams/%1").arg(team.value(QStringLiteral("id")).toInteger());
        QCOMPARE(peer.send("POST", QStringLiteral("/api/teams"), {{QStringLiteral("nom"), QStringLiteral("X")}}, member)
                     .status,
                 403);
        QCOMPARE(peer.send("PUT", path, {{QStringLiteral("nom"), QStringLiteral("X")}}, member).status, 403);

        const Answer edited = peer.send("PUT", path,
                                        {{QStringLiteral("nom"), QStringLiteral("ES Plateau Anciens")},
                                         {QStringLiteral("lieu"), QStringLiteral("Plateau")}},
                                        manager);
        QCOMPARE(edited.status, 200);
        QCOMPARE(edited.object().value(QStringLiteral("lieu")).toString(), QStringLiteral("Plateau"));
        QVERIFY(edited.object().value(QStringLiteral("updated_at")).toString() >=
                team.value(QStringLiteral("updated_at")).toString());
        QCOMPARE(peer.send("DELETE", path, {}, manager).status, 200);
        QCOMPARE(total(), before);
        QCOMPARE(peer.send("DELETE", path, {}, manager).status, 404);
    }

    void forcesAStatusForOnePath()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        QCOMPARE(peer.send("GET", QStringLiteral("/__control/status?path=/teams&code=503")).status, 200);
        const Answer json = peer.get(QStringLiteral("/teams"), token);
        QCOMPARE(json.status, 503);
        QVERIFY(json.object().contains(QStringLiteral("message")));
        QCOMPARE(peer.get(QStringLiteral("/matches"), token).status, 200);

        QCOMPARE(peer.send("GET", QStringLiteral("/__control/status?path=/teams&code=503&body=html")).status, 200);
        const Answer html = peer.get(QStringLiteral("/teams"), token);
        QCOMPARE(html.status, 503);
        QVERIFY(html.contentType.startsWith("text/html"));

        QCOMPARE(peer.send("GET", QStringLiteral("/__control/status?path=/teams&code=0")).status, 200);
        QCOMPARE(peer.get(QStringLiteral("/teams"), token).status, 200);
        QCOMPARE(peer.send("GET", QStringLiteral("/__control/status?path=teams&code=500")).status, 400);

        QCOMPARE(peer.send("GET", QStringLiteral("/__control/delay?ms=5")).status, 200);
        QCOMPARE(peer.get(QStringLiteral("/fields"), token).status, 200);
        const QJsonArray log = peer.send("GET", QStringLiteral("/__control/requests"))
                                   .object()
                                   .value(QStringLiteral("requests"))
                                   .toArray();
        QVERIFY(log.contains(QStringLiteral("GET /fields")));
        QVERIFY(log.contains(QStringLiteral("POST /auth/login")));
    }

    void closesThePortAndOpensItAgain()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        QCOMPARE(peer.get(QStringLiteral("/teams"), token).status, 200); // a kept-alive connection
        QCOMPARE(peer.send("GET", QStringLiteral("/__control/offline?seconds=600")).status, 200);
        QTRY_VERIFY(!peer.server->isOnline());
        const Answer refused = peer.get(QStringLiteral("/teams"), token);
        QCOMPARE(refused.status, 0);
        QVERIFY(refused.error != QNetworkReply::NoError);

        QVERIFY(peer.server->goOnline());
        QCOMPARE(peer.get(QStringLiteral("/teams"), token).status, 200);
        QCOMPARE(peer.send("GET", QStringLiteral("/__control/offline?seconds=0")).status, 400);
    }

    void servesMediaFilesOnly()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const Answer logo = peer.send("GET", QStringLiteral("/storage/teams/logo_1.png"));
        QCOMPARE(logo.status, 200);
        QCOMPARE(logo.contentType, QByteArray("image/png"));
        QVERIFY(logo.body.startsWith("\x89PNG"));
        QCOMPARE(peer.send("GET", QStringLiteral("/storage/teams/absent.png")).status, 404);

        // A raw request, so that nothing cleans the path on the way.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, peer.server->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET /storage/%2e%2e/devserver.json HTTP/1.1\r\nConnection: close\r\n\r\n");
        QTRY_VERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.bytesAvailable() > 0);
        QTRY_VERIFY(socket.state() == QAbstractSocket::UnconnectedState);
        const QByteArray raw = socket.readAll();
        QVERIFY2(raw.startsWith("HTTP/1.1 404"), raw.constData());
        QVERIFY(!raw.contains("tables"));
    }

    void keepsItsRecordsUntilReset()
    {
        QTemporaryDir dir;
        int seeded = 0;
        {
            Peer peer(dir.path());
            const QString token = peer.signIn(managerEmail, managerPassword);
            seeded = peer.get(QStringLiteral("/teams"), token).object().value(QStringLiteral("total")).toInt();
            QCOMPARE(peer.send("POST", QStringLiteral("/api/teams"),
                               {{QStringLiteral("nom"), QStringLiteral("Nouvelle")}}, token)
                         .status,
                     201);
        }
        QFile file(dir.filePath(QStringLiteral("devserver.json")));
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(!stored.contains(managerPassword.toLatin1()));
        {
            Peer peer(dir.path());
            const QString token = peer.signIn(managerEmail, managerPassword);
            QVERIFY(stored.contains("digest") && !stored.contains(token.toLatin1()));
            QCOMPARE(peer.get(QStringLiteral("/teams"), token).object().value(QStringLiteral("total")).toInt(),
                     seeded + 1);
        }
        {
            Peer peer(dir.path(), true);
            const QString token = peer.signIn(managerEmail, managerPassword);
            QCOMPARE(peer.get(QStringLiteral("/teams"), token).object().value(QStringLiteral("total")).toInt(), seeded);
        }
    }
};

QTEST_GUILESS_MAIN(TestDevServer)
#include "tst_dev_server.moc"
