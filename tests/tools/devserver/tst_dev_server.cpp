#include "dev_server.h"
#include "signed_in_peer.h"
#include "support/demo_server_folder.h"
#include "support/event_woken_wait.h"
#include "support/reply_wait.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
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

#include <algorithm>
#include <memory>

using kelza::devserver::DevServer;
using kelza::devserver::HttpRequest;

using namespace kelza::devserver::test;

namespace {

const QString managerTelephone = QStringLiteral("+2250700000002");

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

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// What the server finds in its folder: a copy of the demo data, or what is there (filled with
// the demo data by the server itself when empty), or what is there reset to the demo data.
enum class StartingData { DemoCopy, AsFound, Reset };

// A server on a free loopback port over a temporary data folder, and a client for it.
// The server reads the time from `now` once a test sets it.
class Peer
{
public:
    explicit Peer(const QString &dataDir, StartingData data = StartingData::DemoCopy)
    {
        if (data == StartingData::DemoCopy)
            kelza::test::DemoServerFolder::copyTo(dataDir);
        DevServer::Options options;
        options.dataDir = dataDir;
        options.reset = data == StartingData::Reset;
        options.console = [this](const QString &line) { console.append(line); };
        options.clock = [this] { return now.isValid() ? now : QDateTime::currentDateTimeUtc(); };
        server = std::make_unique<DevServer>(options);
        QVERIFY2(server->start(QHostAddress::LocalHost, 0), qPrintable(server->errorString()));
        network.setProxy(QNetworkProxy::NoProxy);
    }

    Answer send(const QByteArray &method, const QString &path, const QJsonObject &body = {}, const QString &token = {},
                Headers headers = {})
    {
        const QByteArray bytes = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        headers.prepend({"Content-Type", "application/json"});
        if (!token.isEmpty())
            headers.append({"Authorization", "Bearer " + token.toLatin1()});
        return sendBytes(method, path, bytes, headers);
    }

    Answer sendBytes(const QByteArray &method, const QString &path, const QByteArray &bytes, const Headers &headers)
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server->port()).arg(path)));
        request.setRawHeader("Accept", "application/json");
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply *reply = network.sendCustomRequest(request, method, bytes);
        kelza::test::awaitFinished(reply);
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

    // Sends the bytes as they are on a new connection; the answer's bytes.
    QByteArray sendRaw(const QByteArray &bytes)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server->port());
        if (!socket.waitForConnected(5000))
            return {};
        socket.write(bytes);
        if (!kelza::test::waitWokenFor([&socket] { return socket.state() == QAbstractSocket::UnconnectedState; },
                                       10000))
            return {};
        return socket.readAll();
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server->port()); }

    int teamCount() const { return int(server->store().all(QStringLiteral("teams")).size()); }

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
    QDateTime now;
    std::unique_ptr<DevServer> server;
    QNetworkAccessManager network;
};

// Draws a one-time code of one kind for the demo manager, and tries codes against it.
struct CodeFlow
{
    Peer &peer;
    QString purpose; // "verify-phone", "reset-password" or "contact-change"
    QString token;

    QString confirmPath() const
    {
        return purpose == QLatin1String("contact-change") ? QStringLiteral("/api/auth/confirm-contact-change")
                                                          : QStringLiteral("/api/auth/") + purpose;
    }

    QString issue()
    {
        if (purpose == QLatin1String("verify-phone")) {
            peer.send("POST", QStringLiteral("/api/auth/resend-otp"),
                      {{QStringLiteral("telephone"), managerTelephone}});
        } else if (purpose == QLatin1String("reset-password")) {
            peer.send("POST", QStringLiteral("/api/auth/forgot-password"),
                      {{QStringLiteral("email_ou_telephone"), managerEmail}});
        } else {
            token = peer.signIn(managerEmail, managerPassword);
            peer.send("POST", QStringLiteral("/api/auth/request-contact-change"),
                      {{QStringLiteral("type"), QStringLiteral("email")},
                       {QStringLiteral("new_value"), QStringLiteral("coach@kelza.test")}},
                      token);
        }
        return peer.lastCode();
    }

    int tryCode(const QString &code)
    {
        QJsonObject body{{QStringLiteral("otp"), code}};
        if (purpose == QLatin1String("verify-phone")) {
            body.insert(QStringLiteral("telephone"), managerTelephone);
        } else if (purpose == QLatin1String("reset-password")) {
            body.insert(QStringLiteral("email_ou_telephone"), managerEmail);
            body.insert(QStringLiteral("new_password"), QStringLiteral("nouveau-mdp"));
        }
        return peer.send("POST", confirmPath(), body, token).status;
    }
};

HttpRequest requestTo(const QByteArray &method, const QString &path)
{
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.peer = QHostAddress(QHostAddress::LocalHost);
    return request;
}

QList<qint64> idsOfInDevServer(const QJsonArray &items)
{
    QList<qint64> ids;
    for (const QJsonValue &item : items)
        ids.append(item.toObject().value(QStringLiteral("id")).toInteger());
    return ids;
}

QList<qint64> idsOfStored(const QList<QJsonObject> &records)
{
    QList<qint64> ids;
    for (const QJsonObject &record : records)
        ids.append(record.value(QStringLiteral("id")).toInteger());
    return ids;
}

// Every notification of the account, page after page, oldest change first.
QJsonArray everyNotification(Peer &peer, const QString &token)
{
    QJsonArray all;
    const Answer first = peer.get(QStringLiteral("/notifications?page=1"), token);
    const int lastPage = first.object().value(QStringLiteral("last_page")).toInt();
    for (int page = 1; page <= lastPage; ++page)
        for (const QJsonValue &value : peer.get(QStringLiteral("/notifications?page=%1").arg(page), token).data())
            all.append(value);
    return all;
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

    void followsAndCountsFollowers()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString manager = peer.signIn(managerEmail, managerPassword);
        const QString admin = peer.signIn(adminEmail, adminPassword);
        const QString status = QStringLiteral("/follow/status?tables=equipes&id_entre=1");
        QCOMPARE(peer.get(status, manager).object(),
                 (QJsonObject{{QStringLiteral("following"), false}, {QStringLiteral("followers_count"), 0}}));
        const QJsonObject team{{QStringLiteral("tables"), QStringLiteral("equipes")}, {QStringLiteral("id_entre"), 1}};
        QCOMPARE(peer.send("POST", QStringLiteral("/api/follow"), team, manager).status, 201);
        QCOMPARE(peer.send("POST", QStringLiteral("/api/follow"), team, manager).status, 200);
        QCOMPARE(peer.send("POST", QStringLiteral("/api/follow"), team, admin).status, 201);
        QCOMPARE(peer.get(status, manager).object(),
                 (QJsonObject{{QStringLiteral("following"), true}, {QStringLiteral("followers_count"), 2}}));
        QCOMPARE(peer.send("DELETE", QStringLiteral("/api/follow"), team, manager).status, 200);
        QCOMPARE(peer.get(status, manager).object(),
                 (QJsonObject{{QStringLiteral("following"), false}, {QStringLiteral("followers_count"), 1}}));
        // Only the four followable tables.
        QCOMPARE(peer.get(QStringLiteral("/follow/status?tables=users&id_entre=1"), manager).status, 422);
        QCOMPARE(peer.send("POST", QStringLiteral("/api/follow"),
                           {{QStringLiteral("tables"), QStringLiteral("equipes")}}, manager)
                     .status,
                 422);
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
        const qsizetype usersAfterSignUp = peer.server->store().all(QStringLiteral("users")).size();
        const QJsonObject user = registered.object().value(QStringLiteral("user")).toObject();
        QCOMPARE(user.value(QStringLiteral("telephone")).toString(), QStringLiteral("+225 01 02 03 04 05"));
        QCOMPARE(user.value(QStringLiteral("statut")).toInt(), 1);
        const QString token = registered.object().value(QStringLiteral("token")).toString();
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), token).status, 200);

        // Both contacts taken: each field is refused in the one answer.
        const Answer again = peer.send("POST", QStringLiteral("/api/auth/register"), form);
        QCOMPARE(again.status, 422);
        QCOMPARE(again.object().value(QStringLiteral("errors")).toObject(),
                 (QJsonObject{
                     {QStringLiteral("email"), QJsonArray{QStringLiteral("Cette adresse e-mail est déjà utilisée.")}},
                     {QStringLiteral("telephone"),
                      QJsonArray{QStringLiteral("Ce numéro de téléphone est déjà utilisé.")}}}));
        QCOMPARE(peer.server->store().all(QStringLiteral("users")).size(), usersAfterSignUp);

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
        for (const qint64 id : idsOfInDevServer(first.data()) + idsOfInDevServer(second.data()))
            ids.insert(id);
        QCOMPARE(ids.size(), total);

        const QJsonObject newest = second.data().last().toObject();
        const QString since = newest.value(QStringLiteral("updated_at")).toString();
        QVERIFY(since.endsWith(QLatin1Char('Z')));
        const Answer changed = peer.get(
            QStringLiteral("/teams?updated_since=") + QString::fromLatin1(QUrl::toPercentEncoding(since)), token);
        QCOMPARE(idsOfInDevServer(changed.data()), QList<qint64>{newest.value(QStringLiteral("id")).toInteger()});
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
        QCOMPARE(unread(manager), 5);
        QCOMPARE(unread(admin), 2);
        const QJsonArray mine = everyNotification(peer, manager);
        const QJsonArray theirs = everyNotification(peer, admin);
        QCOMPARE(mine.size(), 12);
        QCOMPARE(theirs.size(), 4);
        for (const qint64 id : idsOfInDevServer(theirs))
            QVERIFY(!idsOfInDevServer(mine).contains(id));

        QJsonObject target;
        for (const QJsonValue &n : mine) {
            if (n.toObject().value(QStringLiteral("statut_lecture")).toString() == QLatin1String("non lu"))
                target = n.toObject();
        }
        const QString watermark = mine.last().toObject().value(QStringLiteral("updated_at")).toString();
        const qint64 id = target.value(QStringLiteral("id")).toInteger();
        QCOMPARE(peer.send("PUT", QStringLiteral("/api/notifications/%1/read").arg(id), {}, manager).status, 200);
        QCOMPARE(unread(manager), 4);
        QCOMPARE(peer.send("PUT", QStringLiteral("/api/notifications/%1/read").arg(idsOfInDevServer(theirs).first()),
                           {}, manager)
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

    // The demo notifications show every state of the notifications page: for the manager a
    // picture, HTML, a long text, a post's text alone, each kind of link, proposals he
    // received in each state and one he made; for the administrator one between two others.
    void demoNotificationsCoverEveryState()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString manager = peer.signIn(managerEmail, managerPassword);
        const QString admin = peer.signIn(adminEmail, adminPassword);
        const qint64 managerId =
            peer.server->store()
                .findFirst(QStringLiteral("users"),
                           [](const QJsonObject &user) { return user.value(QStringLiteral("email")) == managerEmail; })
                ->value(QStringLiteral("id"))
                .toInteger();
        int withPhoto = 0, withHtml = 0, longTexts = 0, publicationOnly = 0, fullAddresses = 0, unroutable = 0;
        QList<int> received;
        int made = 0;
        for (const QJsonValue &value : everyNotification(peer, manager)) {
            const QJsonObject n = value.toObject();
            const QString content = n.value(QStringLiteral("contenu")).toString();
            const QString link = n.value(QStringLiteral("lien")).toString();
            withPhoto += n.value(QStringLiteral("photo")).toString().isEmpty() ? 0 : 1;
            withHtml += content.contains(QLatin1String("<strong>")) ? 1 : 0;
            longTexts += content.size() > 140 ? 1 : 0;
            publicationOnly += n.value(QStringLiteral("contenu")).isNull() &&
                    !n.value(QStringLiteral("contenu_publication")).toString().isEmpty()
                ? 1
                : 0;
            fullAddresses += link.startsWith(QLatin1String("https://")) ? 1 : 0;
            unroutable +=
                link.startsWith(QLatin1String("/equipes/")) || link.startsWith(QLatin1String("/terrains/")) ? 1 : 0;
            const QJsonObject proposition = n.value(QStringLiteral("proposition")).toObject();
            if (proposition.isEmpty())
                continue;
            if (proposition.value(QStringLiteral("id_proposee")).toInteger() == managerId)
                received.append(proposition.value(QStringLiteral("statut")).toInt());
            if (proposition.value(QStringLiteral("id_proposeur")).toInteger() == managerId)
                ++made;
        }
        std::ranges::sort(received);
        QCOMPARE(received, (QList<int>{0, 1, 2}));
        QCOMPARE(made, 1);
        QCOMPARE(withPhoto, 1);
        QCOMPARE(withHtml, 1);
        QCOMPARE(longTexts, 1);
        QCOMPARE(publicationOnly, 1);
        QCOMPARE(fullAddresses, 1);
        QCOMPARE(unroutable, 0);
        int othersProposals = 0, adminUnroutable = 0;
        for (const QJsonValue &value : everyNotification(peer, admin)) {
            const QJsonObject n = value.toObject();
            const QJsonObject proposition = n.value(QStringLiteral("proposition")).toObject();
            othersProposals += !proposition.isEmpty() &&
                    proposition.value(QStringLiteral("id_proposeur")).toInteger() != managerId &&
                    proposition.value(QStringLiteral("id_proposee")).toInteger() != managerId
                ? 1
                : 0;
            const QString link = n.value(QStringLiteral("lien")).toString();
            adminUnroutable += link.startsWith(QLatin1String("/equipes/")) ? 1 : 0;
        }
        QCOMPARE(othersProposals, 1);
        QCOMPARE(adminUnroutable, 1);
    }

    void answersAFriendlyMatchProposal()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString manager = peer.signIn(managerEmail, managerPassword);
        const QString admin = peer.signIn(adminEmail, adminPassword);
        QJsonObject notification;
        for (const QJsonValue &n : everyNotification(peer, manager)) {
            const QJsonValue proposition = n.toObject().value(QStringLiteral("proposition"));
            if (proposition.isObject() && proposition.toObject().value(QStringLiteral("statut")).toInt() == 0)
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

    void pagesAndFiltersTheUsers()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        const Answer first = peer.get(QStringLiteral("/users?page=1"), token);
        QCOMPARE(first.status, 200);
        const int total = first.object().value(QStringLiteral("total")).toInt();
        const int lastPage = first.object().value(QStringLiteral("last_page")).toInt();
        QCOMPARE(first.data().size(), 15);
        QVERIFY(lastPage >= 3);
        QSet<qint64> ids;
        bool withoutPosition = false;
        bool withoutEmail = false;
        bool withPicture = false;
        for (int page = 1; page <= lastPage; ++page) {
            for (const QJsonValue &value : peer.get(QStringLiteral("/users?page=%1").arg(page), token).data()) {
                const QJsonObject user = value.toObject();
                ids.insert(user.value(QStringLiteral("id")).toInteger());
                QVERIFY(user.value(QStringLiteral("positions")).isArray());
                withoutPosition |= user.value(QStringLiteral("positions")).toArray().isEmpty();
                withoutEmail |= user.value(QStringLiteral("email")).isNull();
                withPicture |= user.value(QStringLiteral("avatar")).isString();
            }
        }
        QCOMPARE(ids.size(), total);
        QVERIFY(withoutPosition && withoutEmail && withPicture);

        // Each filter keeps only the users it names.
        const Answer women = peer.get(QStringLiteral("/users?genre=F%C3%A9minin&page=1"), token);
        QVERIFY(women.object().value(QStringLiteral("total")).toInt() > 0);
        for (const QJsonValue &value : women.data())
            QCOMPARE(value.toObject().value(QStringLiteral("genre")).toString(), QStringLiteral("Féminin"));
        const Answer cadets = peer.get(QStringLiteral("/users?categorie=Cadet&poste=Attaquant&page=1"), token);
        QVERIFY(!cadets.data().isEmpty());
        for (const QJsonValue &value : cadets.data()) {
            bool found = false;
            for (const QJsonValue &position : value.toObject().value(QStringLiteral("positions")).toArray())
                found |= position.toObject().value(QStringLiteral("categorie")).toString() == QLatin1String("Cadet");
            QVERIFY(found);
        }
        const Answer searched = peer.get(QStringLiteral("/users?search=kouadio&page=1"), token);
        QCOMPARE(searched.data().size(), 1);
        QCOMPARE(searched.data().first().toObject().value(QStringLiteral("nom")).toString(), QStringLiteral("Kouadio"));
        QCOMPARE(peer.get(QStringLiteral("/users?page=1"), QString()).status, 401);
    }

    void answersAUserProfileData()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        const qint64 id = peer.get(QStringLiteral("/users?search=kouadio&page=1"), token)
                              .data()
                              .first()
                              .toObject()
                              .value(QStringLiteral("id"))
                              .toInteger();
        const Answer user = peer.get(QStringLiteral("/users/%1").arg(id), token);
        QCOMPARE(user.status, 200);
        QVERIFY(!user.body.contains("hash"));
        const QJsonArray positions =
            QJsonDocument::fromJson(peer.get(QStringLiteral("/users/%1/positions").arg(id), token).body).array();
        QVERIFY(!positions.isEmpty());
        QVERIFY(positions.first().toObject().value(QStringLiteral("team")).isObject());
        const Answer stats = peer.get(QStringLiteral("/users/%1/statistics").arg(id), token);
        for (const char *key :
             {"total_goals", "total_matches", "teams_count", "events_by_type", "recent_events", "skills"})
            QVERIFY2(stats.object().contains(QLatin1String(key)), key);
        QCOMPARE(peer.get(QStringLiteral("/users/999999"), token).status, 404);

        // The manager leads the team of the first membership's club; the evaluation comes back first.
        const qint64 teamId = peer.server->store()
                                  .findFirst(QStringLiteral("teams"),
                                             [&](const QJsonObject &team) {
                                                 return team.value(QStringLiteral("owner"))
                                                            .toObject()
                                                            .value(QStringLiteral("email"))
                                                            .toString() == managerEmail;
                                             })
                                  ->value(QStringLiteral("id"))
                                  .toInteger();
        const QJsonObject evaluation{{QStringLiteral("id_equipe"), teamId},
                                     {QStringLiteral("performance"), QStringLiteral("Vitesse")},
                                     {QStringLiteral("valeur"), 82.5},
                                     {QStringLiteral("type"), QStringLiteral("Physiques")}};
        QCOMPARE(peer.send("POST", QStringLiteral("/api/users/%1/performances").arg(id), evaluation, token).status,
                 201);
        const Answer skills = peer.get(QStringLiteral("/users/%1/performances?page=1").arg(id), token);
        const QJsonObject latest = skills.data().first().toObject();
        QCOMPARE(latest.value(QStringLiteral("performance")).toString(), QStringLiteral("Vitesse"));
        QCOMPARE(latest.value(QStringLiteral("valeur")).toDouble(), 82.5);
        QJsonObject tooHigh = evaluation;
        tooHigh.insert(QStringLiteral("valeur"), 140);
        QCOMPARE(peer.send("POST", QStringLiteral("/api/users/%1/performances").arg(id), tooHigh, token).status, 422);
    }

    void demoProfilesShowEveryState()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        const QStringList axes{"OFF", "DEF", "TEC", "STA", "POW", "SPD"};
        bool allAxes = false, noSkill = false, manyKinds = false, longHistory = false;
        for (const QJsonObject &user : peer.server->store().all(QStringLiteral("users"))) {
            const qint64 id = user.value(QStringLiteral("id")).toInteger();
            const QJsonObject stats = peer.get(QStringLiteral("/users/%1/statistics").arg(id), token).object();
            const QJsonArray skills = stats.value(QStringLiteral("skills")).toArray();
            QSet<QString> covered;
            for (const QJsonValue &skill : skills)
                covered.insert(skill.toObject().value(QStringLiteral("categorie")).toString().section(' ', 0, 0));
            allAxes = allAxes ||
                std::all_of(axes.cbegin(), axes.cend(), [&](const QString &a) { return covered.contains(a); });
            noSkill = noSkill || (skills.isEmpty() && !user.value(QStringLiteral("is_admin")).toBool());
            manyKinds = manyKinds || stats.value(QStringLiteral("events_by_type")).toObject().size() >= 3;
            longHistory = longHistory ||
                peer.get(QStringLiteral("/users/%1/performances?page=1").arg(id), token).data().size() > 8;
        }
        QVERIFY(allAxes);
        QVERIFY(noSkill);
        QVERIFY(manyKinds);
        QVERIFY(longHistory);
    }

    void answersACareerInEveryState()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(adminEmail, adminPassword);
        const qint64 adminId = peer.server->store()
                                   .findFirst(QStringLiteral("users"),
                                              [](const QJsonObject &user) {
                                                  return user.value(QStringLiteral("email")).toString() == adminEmail;
                                              })
                                   ->value(QStringLiteral("id"))
                                   .toInteger();
        // An ended membership and a post without a team.
        bool ended = false;
        bool withoutTeam = false;
        for (const QJsonValue &value : peer.get(QStringLiteral("/users/%1/positions").arg(adminId), token).array()) {
            const QJsonObject position = value.toObject();
            ended |= position.value(QStringLiteral("statut")).toInt() == 0;
            withoutTeam |=
                position.value(QStringLiteral("id_equipe")).isNull() && !position.contains(QStringLiteral("team"));
        }
        QVERIFY(ended && withoutTeam);

        // A player's events: a cancelled one listed but not counted, one without a match.
        const qint64 playerId = peer.server->store()
                                    .all(QStringLiteral("career_events"))
                                    .first()
                                    .value(QStringLiteral("id_utilisateur"))
                                    .toInteger();
        const QJsonObject stats = peer.get(QStringLiteral("/users/%1/statistics").arg(playerId), token).object();
        int cancelled = 0;
        int withoutMatch = 0;
        QHash<QString, int> valid;
        for (const QJsonValue &value : stats.value(QStringLiteral("recent_events")).toArray()) {
            const QJsonObject event = value.toObject();
            QVERIFY(event.value(QStringLiteral("created_at")).isString());
            QVERIFY(event.value(QStringLiteral("team")).toObject().value(QStringLiteral("nom")).isString());
            if (event.value(QStringLiteral("id_match")).isNull()) {
                ++withoutMatch;
                continue;
            }
            if (event.value(QStringLiteral("statut")).toInt() == 0)
                ++cancelled;
            else
                ++valid[event.value(QStringLiteral("jeu")).toString()];
        }
        QCOMPARE(cancelled, 1);
        QCOMPARE(withoutMatch, 1);
        const QJsonObject byType = stats.value(QStringLiteral("events_by_type")).toObject();
        for (auto it = valid.cbegin(); it != valid.cend(); ++it)
            QCOMPARE(byType.value(it.key()).toInt(), it.value());
        QCOMPARE(stats.value(QStringLiteral("total_goals")).toInt(), valid.value(QStringLiteral("Buts Marqués")));
    }

    void forcesAStatusForOnePath()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        QCOMPARE(peer.send("POST", QStringLiteral("/__control/status?path=/teams&code=503")).status, 200);
        const Answer json = peer.get(QStringLiteral("/teams"), token);
        QCOMPARE(json.status, 503);
        QVERIFY(json.object().contains(QStringLiteral("message")));
        QCOMPARE(peer.get(QStringLiteral("/matches"), token).status, 200);

        QCOMPARE(peer.send("POST", QStringLiteral("/__control/status?path=/teams&code=503&body=html")).status, 200);
        const Answer html = peer.get(QStringLiteral("/teams"), token);
        QCOMPARE(html.status, 503);
        QVERIFY(html.contentType.startsWith("text/html"));

        QCOMPARE(peer.send("POST", QStringLiteral("/__control/status?path=/teams&code=0")).status, 200);
        QCOMPARE(peer.get(QStringLiteral("/teams"), token).status, 200);
        QCOMPARE(peer.send("POST", QStringLiteral("/__control/status?path=teams&code=500")).status, 400);

        QCOMPARE(peer.send("POST", QStringLiteral("/__control/delay?ms=5")).status, 200);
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
        QCOMPARE(peer.send("POST", QStringLiteral("/__control/offline?seconds=600")).status, 200);
        QTRY_VERIFY(!peer.server->isOnline());
        const Answer refused = peer.get(QStringLiteral("/teams"), token);
        QCOMPARE(refused.status, 0);
        QVERIFY(refused.error != QNetworkReply::NoError);

        QVERIFY(peer.server->goOnline());
        QCOMPARE(peer.get(QStringLiteral("/teams"), token).status, 200);
        QCOMPARE(peer.send("POST", QStringLiteral("/__control/offline?seconds=0")).status, 400);
    }

    void aCodeDiesAtItsFifthWrongTry_data()
    {
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<int>("wrongTries");
        QTest::addColumn<int>("rightCodeStatus");
        for (const char *purpose : {"verify-phone", "reset-password", "contact-change"}) {
            QTest::addRow("%s, 4 wrong tries", purpose) << QString::fromLatin1(purpose) << 4 << 200;
            QTest::addRow("%s, 5 wrong tries", purpose) << QString::fromLatin1(purpose) << 5 << 422;
        }
    }

    void aCodeDiesAtItsFifthWrongTry()
    {
        QFETCH(QString, purpose);
        QFETCH(int, wrongTries);
        QFETCH(int, rightCodeStatus);
        QTemporaryDir dir;
        Peer peer(dir.path());
        peer.now = QDateTime::currentDateTimeUtc();
        CodeFlow flow{peer, purpose, {}};
        const QString code = flow.issue();
        QCOMPARE(code.size(), 6);
        const QString wrong = code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        for (int i = 0; i < wrongTries; ++i) {
            QCOMPARE(flow.tryCode(wrong), 422);
            // Each failure holds the next try back; the clock moves past the wait.
            QVERIFY(peer.server->answerDelayMs(requestTo("POST", flow.confirmPath())) > 0);
            peer.now = peer.now.addSecs(20);
        }
        QCOMPARE(flow.tryCode(code), rightCodeStatus);
    }

    void aCodeLastsTenMinutes_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<int>("status");
        QTest::newRow("9 min 59 s") << 599 << 200;
        QTest::newRow("10 min") << 600 << 422;
    }

    void aCodeLastsTenMinutes()
    {
        QFETCH(int, ageSeconds);
        QFETCH(int, status);
        QTemporaryDir dir;
        Peer peer(dir.path());
        peer.now = QDateTime::currentDateTimeUtc();
        CodeFlow flow{peer, QStringLiteral("verify-phone"), {}};
        const QString code = flow.issue();
        peer.now = peer.now.addSecs(ageSeconds);
        QCOMPARE(flow.tryCode(code), status);
    }

    void failuresSlowTheClientDown()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        peer.now = QDateTime::currentDateTimeUtc();
        const HttpRequest login = requestTo("POST", QStringLiteral("/api/auth/login"));
        const HttpRequest teams = requestTo("GET", QStringLiteral("/api/teams"));
        auto failToSignIn = [&peer] {
            return peer
                .send("POST", QStringLiteral("/api/auth/login"),
                      {{QStringLiteral("EmailOuTelephone"), managerEmail},
                       {QStringLiteral("pass"), QStringLiteral("x1")}})
                .status;
        };
        QCOMPARE(peer.server->answerDelayMs(login), 0);
        for (const int wait : {250, 500, 1000, 2000, 4000, 8000, 16000, 16000}) {
            QCOMPARE(failToSignIn(), 422);
            QCOMPARE(peer.server->answerDelayMs(login), wait);
            QCOMPARE(peer.server->answerDelayMs(teams), 0);
            peer.now = peer.now.addMSecs(wait - 1);
            QCOMPARE(peer.server->answerDelayMs(login), 1);
            peer.now = peer.now.addMSecs(1);
            QCOMPARE(peer.server->answerDelayMs(login), 0);
        }
        // A success does not wipe the count.
        QVERIFY(!peer.signIn(managerEmail, managerPassword).isEmpty());
        QCOMPARE(failToSignIn(), 422);
        QCOMPARE(peer.server->answerDelayMs(login), 16000);
        // Another address keeps its own count.
        HttpRequest fromElsewhere = login;
        fromElsewhere.peer = QHostAddress(QStringLiteral("127.0.0.2"));
        QCOMPARE(peer.server->answerDelayMs(fromElsewhere), 0);
        // A quiet quarter of an hour does.
        peer.now = peer.now.addSecs(15 * 60);
        QCOMPARE(peer.server->answerDelayMs(login), 0);
        QCOMPARE(failToSignIn(), 422);
        QCOMPARE(peer.server->answerDelayMs(login), 250);
    }

    void answersItsOwnHostOnly_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("status");
        QTest::newRow("loopback address") << QByteArray("Host: 127.0.0.1:PORT\r\n") << 200;
        QTest::newRow("localhost") << QByteArray("Host: localhost:PORT\r\n") << 200;
        QTest::newRow("IPv6 loopback") << QByteArray("Host: [::1]:PORT\r\n") << 200;
        QTest::newRow("own origin") << QByteArray("Host: 127.0.0.1:PORT\r\nOrigin: http://127.0.0.1:PORT\r\n") << 200;
        QTest::newRow("name of another site") << QByteArray("Host: evil.example:PORT\r\n") << 403;
        QTest::newRow("without port") << QByteArray("Host: 127.0.0.1\r\n") << 403;
        QTest::newRow("other port") << QByteArray("Host: 127.0.0.1:1\r\n") << 403;
        QTest::newRow("no Host") << QByteArray() << 400;
        QTest::newRow("read from another site")
            << QByteArray("Host: 127.0.0.1:PORT\r\nOrigin: http://evil.example\r\n") << 403;
    }

    void answersItsOwnHostOnly()
    {
        QFETCH(QByteArray, headers);
        QFETCH(int, status);
        QTemporaryDir dir;
        Peer peer(dir.path());
        headers.replace("PORT", QByteArray::number(peer.server->port()));
        const QByteArray raw =
            peer.sendRaw("GET /__control/requests HTTP/1.1\r\n" + headers + "Connection: close\r\n\r\n");
        QVERIFY2(raw.startsWith("HTTP/1.1 " + QByteArray::number(status)), raw.constData());
    }

    void refusesWritesFromOtherSites_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<int>("status");
        const QByteArray json = "application/json";
        QTest::newRow("JSON from the client") << json << QByteArray() << 201;
        QTest::newRow("JSON with charset, own origin")
            << QByteArray("application/json; charset=utf-8") << QByteArray("http://127.0.0.1:PORT") << 201;
        QTest::newRow("own origin by name") << json << QByteArray("http://localhost:PORT") << 201;
        QTest::newRow("another site") << json << QByteArray("http://evil.example") << 403;
        QTest::newRow("own address, other port") << json << QByteArray("http://127.0.0.1:1") << 403;
        QTest::newRow("own address over https") << json << QByteArray("https://127.0.0.1:PORT") << 403;
        QTest::newRow("opaque origin") << json << QByteArray("null") << 403;
        QTest::newRow("plain text") << QByteArray("text/plain") << QByteArray() << 415;
        QTest::newRow("plain text, own origin")
            << QByteArray("text/plain;charset=UTF-8") << QByteArray("http://127.0.0.1:PORT") << 415;
        QTest::newRow("URL-encoded form") << QByteArray("application/x-www-form-urlencoded") << QByteArray() << 415;
    }

    void refusesWritesFromOtherSites()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, origin);
        QFETCH(int, status);
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        const int before = peer.teamCount();
        Headers headers{{"Content-Type", contentType}, {"Authorization", "Bearer " + token.toLatin1()}};
        if (!origin.isEmpty())
            headers.append({"Origin", origin.replace("PORT", QByteArray::number(peer.server->port()))});
        const Answer answer = peer.sendBytes("POST", QStringLiteral("/api/teams"), R"({"nom":"Intrus"})", headers);
        QCOMPARE(answer.status, status);
        QCOMPARE(peer.teamCount(), before + (status == 201 ? 1 : 0));
        if (status != 201)
            QVERIFY(!answer.object().value(QStringLiteral("message")).toString().isEmpty());
    }

    void notifySwitchAddsOneUnreadNotification()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString manager = peer.signIn(managerEmail, managerPassword);
        const qint64 managerId =
            peer.server->store()
                .findFirst(QStringLiteral("users"),
                           [](const QJsonObject &user) { return user.value(QStringLiteral("email")) == managerEmail; })
                ->value(QStringLiteral("id"))
                .toInteger();
        const Answer added = peer.send("POST", QStringLiteral("/__control/notify?user=%1").arg(managerId));
        QCOMPARE(added.status, 200);
        const qint64 id = added.object().value(QStringLiteral("id")).toInteger();
        QCOMPARE(peer.get(QStringLiteral("/notifications/unread-count"), manager)
                     .object()
                     .value(QStringLiteral("count"))
                     .toInt(),
                 6);
        const QJsonArray mine = everyNotification(peer, manager);
        QCOMPARE(mine.size(), 13);
        QVERIFY(idsOfInDevServer(mine).contains(id));
        QCOMPARE(peer.send("POST", QStringLiteral("/__control/notify?user=999999")).status, 400);
        QCOMPARE(peer.send("POST", QStringLiteral("/__control/notify")).status, 400);
        QCOMPARE(peer.send("GET", QStringLiteral("/__control/notify?user=%1").arg(managerId)).status, 405);
    }

    void switchesTakePostOnly()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        for (const QString path :
             {QStringLiteral("/__control/delay?ms=5000"), QStringLiteral("/__control/status?path=/teams&code=503"),
              QStringLiteral("/__control/offline?seconds=60"), QStringLiteral("/__control/reset")})
            QCOMPARE(peer.send("GET", path).status, 405);
        QCOMPARE(peer.send("POST", QStringLiteral("/__control/requests")).status, 405);
        QVERIFY(peer.server->isOnline());
        QCOMPARE(peer.server->answerDelayMs(requestTo("GET", QStringLiteral("/api/teams"))), 0);
        QCOMPARE(peer.get(QStringLiteral("/teams"), token).status, 200);
        QVERIFY(peer.server->requestLog().contains(QStringLiteral("POST /auth/login")));
    }

    void refusesOverlongTexts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("status");
        QTest::newRow("team name of 1 MB") << QStringLiteral("/api/teams") << QStringLiteral("nom") << (1 << 20) << 422;
        QTest::newRow("team name of 100 characters")
            << QStringLiteral("/api/teams") << QStringLiteral("nom") << 100 << 201;
        QTest::newRow("team name of 101 characters")
            << QStringLiteral("/api/teams") << QStringLiteral("nom") << 101 << 422;
        QTest::newRow("place of 151 characters")
            << QStringLiteral("/api/teams") << QStringLiteral("lieu") << 151 << 422;
        QTest::newRow("sign-up name of 1 MB")
            << QStringLiteral("/api/auth/register") << QStringLiteral("nom") << (1 << 20) << 422;
        QTest::newRow("password of 1 MB")
            << QStringLiteral("/api/auth/login") << QStringLiteral("pass") << (1 << 20) << 422;
    }

    void refusesOverlongTexts()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(int, length);
        QFETCH(int, status);
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        QJsonObject body;
        if (path == QLatin1String("/api/teams")) {
            body = {{QStringLiteral("nom"), QStringLiteral("Étoile")}};
        } else if (path == QLatin1String("/api/auth/register")) {
            body = {{QStringLiteral("prenoms"), QStringLiteral("Awa")},
                    {QStringLiteral("email"), QStringLiteral("awa@exemple.ci")},
                    {QStringLiteral("telephone"), QStringLiteral("0102030405")},
                    {QStringLiteral("pass"), QStringLiteral("secret1")}};
        } else {
            body = {{QStringLiteral("EmailOuTelephone"), managerEmail}};
        }
        body.insert(field, QString(length, QLatin1Char('a')));
        const qsizetype teams = peer.teamCount();
        const qsizetype users = peer.server->store().all(QStringLiteral("users")).size();
        const Answer answer = peer.send("POST", path, body, token);
        QCOMPARE(answer.status, status);
        if (status != 422)
            return;
        const QJsonArray errors = answer.object().value(QStringLiteral("errors")).toObject().value(field).toArray();
        const QString limit = QString::number(field == QLatin1String("nom")        ? 100
                                                  : field == QLatin1String("lieu") ? 150
                                                                                   : 128);
        QCOMPARE(errors, QJsonArray{QStringLiteral("Ce champ ne doit pas dépasser %1 caractères.").arg(limit)});
        QCOMPARE(answer.object().value(QStringLiteral("message")), errors.first());
        QCOMPARE(peer.teamCount(), teams);
        QCOMPARE(peer.server->store().all(QStringLiteral("users")).size(), users);
    }

    // Every text over its limit is named, each with its own limit, and nothing is written.
    void namesEveryOverlongText()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        const QString token = peer.signIn(managerEmail, managerPassword);
        const int teams = peer.teamCount();
        const Answer answer = peer.send("POST", QStringLiteral("/api/teams"),
                                        {{QStringLiteral("nom"), QString(101, QLatin1Char('a'))},
                                         {QStringLiteral("lieu"), QString(151, QLatin1Char('b'))}},
                                        token);
        QCOMPARE(answer.status, 422);
        QCOMPARE(
            answer.object().value(QStringLiteral("errors")).toObject(),
            (QJsonObject{
                {QStringLiteral("lieu"), QJsonArray{QStringLiteral("Ce champ ne doit pas dépasser 150 caractères.")}},
                {QStringLiteral("nom"), QJsonArray{QStringLiteral("Ce champ ne doit pas dépasser 100 caractères.")}}}));
        QCOMPARE(peer.teamCount(), teams);
    }

    void aRepeatedIdempotencyKeyCreatesOnce()
    {
        QTemporaryDir dir;
        Peer peer(dir.path());
        peer.now = QDateTime::currentDateTimeUtc();
        const QString manager = peer.signIn(managerEmail, managerPassword);
        const QString admin = peer.signIn(adminEmail, adminPassword);
        const int before = peer.teamCount();
        const QString path = QStringLiteral("/api/teams");
        const QJsonObject team{{QStringLiteral("nom"), QStringLiteral("Étoile du Plateau")}};
        const Headers key{{"Idempotency-Key", "5b0e7c1a-equipe"}};

        const Answer first = peer.send("POST", path, team, manager, key);
        QCOMPARE(first.status, 201);
        const Answer again = peer.send("POST", path, team, manager, key);
        QCOMPARE(again.status, 201);
        QCOMPARE(again.body, first.body);
        QCOMPARE(peer.teamCount(), before + 1);

        // The same key with another request is refused.
        QCOMPARE(peer.send("POST", path, {{QStringLiteral("nom"), QStringLiteral("Autre")}}, manager, key).status, 422);
        QCOMPARE(peer.teamCount(), before + 1);
        // Keys are each user's own.
        const Answer byAdmin = peer.send("POST", path, team, admin, key);
        QCOMPARE(byAdmin.status, 201);
        QVERIFY(byAdmin.object().value(QStringLiteral("id")) != first.object().value(QStringLiteral("id")));
        QCOMPARE(peer.teamCount(), before + 2);

        // A server failure is not kept: the retry is carried out.
        const Headers retried{{"Idempotency-Key", "5b0e7c1a-nouvel-essai"}};
        peer.server->forceStatus(QStringLiteral("/teams"), 503);
        QCOMPARE(peer.send("POST", path, team, manager, retried).status, 503);
        peer.server->forceStatus(QStringLiteral("/teams"), 0);
        QCOMPARE(peer.send("POST", path, team, manager, retried).status, 201);
        QCOMPARE(peer.teamCount(), before + 3);

        // Kept for a day.
        peer.now = peer.now.addSecs(24 * 60 * 60);
        const Answer nextDay = peer.send("POST", path, team, manager, key);
        QCOMPARE(nextDay.status, 201);
        QVERIFY(nextDay.object().value(QStringLiteral("id")) != first.object().value(QStringLiteral("id")));
        QCOMPARE(peer.teamCount(), before + 4);
    }

    void tokensLastThirtyDays_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<int>("status");
        constexpr qint64 days30 = 30 * 24 * 60 * 60;
        QTest::newRow("a second short of 30 days") << days30 - 1 << 200;
        QTest::newRow("30 days") << days30 << 401;
    }

    void tokensLastThirtyDays()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(int, status);
        QTemporaryDir dir;
        Peer peer(dir.path());
        peer.now = QDateTime::currentDateTimeUtc();
        const QString token = peer.signIn(managerEmail, managerPassword);
        QCOMPARE(peer.server->store().all(QStringLiteral("tokens")).size(), 1);
        peer.now = peer.now.addSecs(ageSeconds);
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), token).status, status);
        // An expired token is also gone from the records.
        QCOMPARE(peer.server->store().all(QStringLiteral("tokens")).size(), status == 200 ? 1 : 0);
    }

    // A token the server has already accepted is refused as soon as its session ends; the
    // other session of the account is kept when only that one ended.
    void aTokenInUseIsRefusedOnceItsSessionEnds_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("otherSession");
        QTest::newRow("signed out") << QStringLiteral("logout") << 200;
        QTest::newRow("password changed in the other session") << QStringLiteral("password") << 200;
        QTest::newRow("30 days passed (the other session is younger)") << QStringLiteral("expiry") << 200;
        QTest::newRow("account blocked") << QStringLiteral("blocked") << 401;
    }

    void aTokenInUseIsRefusedOnceItsSessionEnds()
    {
        QFETCH(QString, ending);
        QFETCH(int, otherSession);
        QTemporaryDir dir;
        Peer peer(dir.path());
        peer.now = QDateTime::currentDateTimeUtc();
        const QString token = peer.signIn(managerEmail, managerPassword);
        peer.now = peer.now.addSecs(10);
        const QString other = peer.signIn(managerEmail, managerPassword);
        // Both accepted a second before the first one's 30 days are over.
        peer.now = peer.now.addSecs(30 * 24 * 60 * 60 - 11);
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), token).status, 200);
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), other).status, 200);
        if (ending == QLatin1String("logout")) {
            QCOMPARE(peer.send("POST", QStringLiteral("/api/auth/logout"), {}, token).status, 200);
        } else if (ending == QLatin1String("password")) {
            QCOMPARE(peer.send("POST", QStringLiteral("/api/auth/change-password"),
                               {{QStringLiteral("current_password"), managerPassword},
                                {QStringLiteral("new_password"), QStringLiteral("nouveau-mdp")}},
                               other)
                         .status,
                     200);
        } else if (ending == QLatin1String("expiry")) {
            peer.now = peer.now.addSecs(1);
        } else {
            auto &store = peer.server->store();
            QJsonObject manager = *store.findFirst(QStringLiteral("users"), [](const QJsonObject &u) {
                return u.value(QStringLiteral("email")).toString() == managerEmail;
            });
            manager.insert(QStringLiteral("is_blocked"), true);
            QVERIFY(store.replace(QStringLiteral("users"), manager));
        }
        QCOMPARE(peer.get(QStringLiteral("/teams"), token).status, 401);
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), token).status, 401);
        QCOMPARE(peer.get(QStringLiteral("/auth/user"), other).status, otherSession);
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
        const QByteArray raw = peer.sendRaw("GET /storage/%2e%2e/devserver.sqlite HTTP/1.1\r\nHost: 127.0.0.1:" +
                                            QByteArray::number(peer.server->port()) + "\r\nConnection: close\r\n\r\n");
        QVERIFY2(raw.startsWith("HTTP/1.1 404"), raw.constData());
        QVERIFY(!raw.contains("SQLite"));
    }

    void startsOnACopyOfTheDemoDataAsOnItsOwnFill()
    {
        QTemporaryDir filledFolder;
        QTemporaryDir copiedFolder;
        QTemporaryDir otherCopyFolder;
        kelza::test::DemoServerFolder::copyTo(copiedFolder.path());
        QVERIFY(QFile::exists(copiedFolder.filePath(QStringLiteral("devserver.sqlite"))));
        Peer filled(filledFolder.path(), StartingData::AsFound);
        Peer copied(copiedFolder.path(), StartingData::AsFound);
        Peer otherCopy(otherCopyFolder.path());
        for (const QString table : {QStringLiteral("users"), QStringLiteral("teams"), QStringLiteral("positions"),
                                    QStringLiteral("matches"), QStringLiteral("competitions"), QStringLiteral("fields"),
                                    QStringLiteral("activities"), QStringLiteral("notifications")}) {
            const QList<QJsonObject> records = filled.server->store().all(table);
            QVERIFY2(!records.isEmpty(), qPrintable(table));
            QCOMPARE(idsOfStored(copied.server->store().all(table)), idsOfStored(records));
        }

        // The same pictures, byte for byte.
        const QDir filledStorage(filledFolder.filePath(QStringLiteral("storage/teams")));
        const QStringList pictures = filledStorage.entryList(QDir::Files, QDir::Name);
        QVERIFY(!pictures.isEmpty());
        QCOMPARE(QDir(copiedFolder.filePath(QStringLiteral("storage/teams"))).entryList(QDir::Files, QDir::Name),
                 pictures);
        for (const QString &picture : pictures) {
            QFile original(filledStorage.filePath(picture));
            QFile copy(copiedFolder.filePath(QStringLiteral("storage/teams/") + picture));
            QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), original.readAll());
        }

        // Each copy is a server's own: what one stores, the other does not see.
        const int teams = otherCopy.teamCount();
        QVERIFY(copied.server->store().remove(QStringLiteral("teams"), 1));
        QVERIFY(copied.server->store().commit());
        QCOMPARE(copied.teamCount(), teams - 1);
        QCOMPARE(otherCopy.teamCount(), teams);
        QCOMPARE(Peer(otherCopyFolder.path(), StartingData::AsFound).teamCount(), teams);
    }

    void writesTheSamePicturesForEveryServer()
    {
        // Pictures are drawn once in a process; a second server writes the same ones, and
        // a badge of the same colours the other way round is another picture.
        QTemporaryDir firstFolder;
        QTemporaryDir secondFolder;
        Peer first(firstFolder.path(), StartingData::AsFound);
        Peer second(secondFolder.path(), StartingData::AsFound);
        const QByteArray logo = first.send("GET", QStringLiteral("/storage/teams/logo_1.png")).body;
        QVERIFY(logo.startsWith("\x89PNG"));
        QCOMPARE(second.send("GET", QStringLiteral("/storage/teams/logo_1.png")).body, logo);
        const QByteArray swapped = second.send("GET", QStringLiteral("/storage/teams/logo_2.png")).body;
        QVERIFY(swapped.startsWith("\x89PNG"));
        QVERIFY(QImage::fromData(swapped) != QImage::fromData(logo));
    }

    void keepsItsRecordsInSqliteUntilReset()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("devserver.sqlite"));
        const QJsonObject team{{QStringLiteral("nom"), QStringLiteral("Nouvelle")}};
        const Headers once{{"Idempotency-Key", "nouvelle-equipe"}};
        int seeded = 0;
        QByteArray created;
        {
            Peer peer(dir.path(), StartingData::AsFound);
            const QString token = peer.signIn(managerEmail, managerPassword);
            seeded = peer.teamCount();
            const Answer answer = peer.send("POST", QStringLiteral("/api/teams"), team, token, once);
            QCOMPARE(answer.status, 201);
            created = answer.body;
            // The file and its write-ahead log are the owner's only.
            for (const QString &path : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
                QVERIFY2(QFile::exists(path), qPrintable(path));
                QCOMPARE(QFile::permissions(path) &
                             ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                               QFileDevice::WriteUser),
                         QFileDevice::Permissions());
            }
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("devserver.json"))));
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray bytes = stored.readAll();
        QVERIFY(bytes.startsWith("SQLite format 3"));
        QVERIFY(bytes.contains("digest"));
        QVERIFY(!bytes.contains(managerPassword.toLatin1()));
        {
            Peer peer(dir.path(), StartingData::AsFound);
            const QString token = peer.signIn(managerEmail, managerPassword);
            QVERIFY(!bytes.contains(token.toLatin1()));
            QCOMPARE(peer.get(QStringLiteral("/teams"), token).object().value(QStringLiteral("total")).toInt(),
                     seeded + 1);
            // The answer kept for the key outlives the restart too.
            const Answer again = peer.send("POST", QStringLiteral("/api/teams"), team, token, once);
            QCOMPARE(again.status, 201);
            QCOMPARE(again.body, created);
            QCOMPARE(peer.teamCount(), seeded + 1);
        }
        {
            Peer peer(dir.path(), StartingData::Reset);
            const QString token = peer.signIn(managerEmail, managerPassword);
            QCOMPARE(peer.get(QStringLiteral("/teams"), token).object().value(QStringLiteral("total")).toInt(), seeded);
        }
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServer)
#include "tst_dev_server.moc"
