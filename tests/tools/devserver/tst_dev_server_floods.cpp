#include "group_chat.h"
#include "messaging_api.h"
#include "news_api.h"
#include "signed_in_peer.h"
#include "support/test_main.h"
#include "users.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

// A text of that many characters, each a control character that JSON writes as a
// six-byte escape, ended by the number n: the heaviest text a field of that length holds.
QString heaviestText(qsizetype length, int n)
{
    const QString number = QString::number(n);
    return QString(length - number.size(), QChar(1)) + number;
}

// The demo manager with what the writes below need: a public group he owns, a post of the
// news and other accounts. `writeLimit`: the writes of each kind he may make per minute.
class FloodPeer : public SignedInPeer
{
public:
    explicit FloodPeer(int writeLimit)
        : SignedInPeer(WriteLimit{writeLimit, 60})
    {
        now = QDateTime::currentDateTimeUtc();
        group = call("POST", QStringLiteral("/conversations"),
                     {{QStringLiteral("sujet"), QStringLiteral("Groupe ouvert")}, {QStringLiteral("type"), "public"}})
                    .object()
                    .value(QStringLiteral("id"))
                    .toInteger();
        post = records(NewsApi::table).first().value(QStringLiteral("id")).toInteger();
        for (const QJsonObject &user : records(users::table)) {
            if (recordId(user) != managerId)
                others.append(recordId(user));
        }
        // The group made above counts for nothing in what follows.
        now = now.addSecs(61);
    }

    QString withIds(QString path) const
    {
        path.replace(QStringLiteral("{group}"), QString::number(group));
        path.replace(QStringLiteral("{post}"), QString::number(post));
        return path;
    }

    // The body of a write of that kind holding `text` in its text field; the n-th write
    // adding to a group adds the n-th other account.
    QJsonObject body(const QString &field, const QString &text, qsizetype n) const
    {
        if (field == u"id_utilisateur")
            return {{field, others.at(n)}};
        QJsonObject body{{field, text}};
        if (field == u"sujet")
            body.insert(QStringLiteral("type"), QStringLiteral("public"));
        // A group's message ignores the receiver.
        if (field == u"message")
            body.insert(QStringLiteral("id_destinataire"), others.first());
        return body;
    }

    qint64 group = 0;
    qint64 post = 0;
    QList<qint64> others;
};

} // namespace

class TestDevServerFloods : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Half of a surrogate pair, escaped alone, is valid JSON but no text: refused before
    // anything is stored, at any depth; a whole pair goes through.
    void unpairedSurrogateIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("table");
        QTest::newRow("news post") << "/news" << QByteArray(R"({"contenu":"<p>x\ud800y</p>"})") << "contenu"
                                   << NewsApi::table;
        QTest::newRow("group message") << "/conversations/{group}/messages" << QByteArray(R"({"message":"x\udc00"})")
                                       << "message" << group_chat::messagesTable;
        QTest::newRow("comment") << "/news/{post}/comments" << QByteArray(R"({"contenu":"\ud83d x"})") << "contenu"
                                 << NewsApi::commentsTable;
        QTest::newRow("team name") << "/teams" << QByteArray(R"({"nom":"x\ud800y"})") << "nom"
                                   << "teams";
        QTest::newRow("in a list of an object")
            << "/conversations" << QByteArray(R"({"sujet":"Groupe","type":"public","extra":{"notes":["a","\ud800"]}})")
            << "notes" << group_chat::conversationsTable;
    }

    void unpairedSurrogateIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, field);
        QFETCH(QString, table);
        FloodPeer peer(60);
        const QList<QJsonObject> before = peer.records(table);

        const Reply refused = peer.send("POST", "/api" + peer.withIds(path), body, "application/json");

        QCOMPARE(refused.status, 422);
        QCOMPARE(refused.object().value("errors").toObject().value(field).toArray(),
                 QJsonArray{QStringLiteral("Ce champ contient un caractère invalide.")});
        QCOMPARE(peer.records(table), before);
        QByteArray whole = body;
        whole.replace(R"(\ud800)", R"(\ud83d\ude00)").replace(R"(\udc00)", R"(\ud83d\ude00)");
        whole.replace(R"(\ud83d x)", R"(\ud83d\ude00 x)");
        const Reply taken = peer.send("POST", "/api" + peer.withIds(path), whole, "application/json");
        QCOMPARE(taken.status, 201);
        QCOMPARE(peer.records(table).size(), before.size() + 1);
    }

    // Each kind of write that adds to a list others read whole is bounded per account: past
    // the limit, 429 with a French message and nothing stored, until the window moves on.
    void writesPastTheRateAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("table");
        QTest::newRow("private message") << "/messages"
                                         << "message" << MessagingApi::table;
        QTest::newRow("group message") << "/conversations/{group}/messages"
                                       << "message" << group_chat::messagesTable;
        QTest::newRow("comment") << "/news/{post}/comments"
                                 << "contenu" << NewsApi::commentsTable;
        QTest::newRow("post") << "/news"
                              << "contenu" << NewsApi::table;
        QTest::newRow("group") << "/conversations"
                               << "sujet" << group_chat::conversationsTable;
        QTest::newRow("group addition") << "/conversations/{group}/users"
                                        << "id_utilisateur" << QString();
    }

    void writesPastTheRateAreRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QString, table);
        constexpr int limit = 3;
        FloodPeer peer(limit);
        const QString apiPath = peer.withIds(path);
        auto stored = [&] {
            if (table.isEmpty())
                return qsizetype(
                    peer.store().find(group_chat::conversationsTable, peer.group)->value("users").toArray().size());
            return peer.records(table).size();
        };
        const qsizetype before = stored();

        for (int n = 0; n < limit; ++n)
            QCOMPARE(peer.call("POST", apiPath, peer.body(field, QStringLiteral("Bonjour"), n)).status / 100, 2);
        const Reply refused = peer.call("POST", apiPath, peer.body(field, QStringLiteral("Bonjour"), limit));

        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.object().value("message").toString(),
                 QStringLiteral("Trop d'envois en peu de temps : patientez un instant avant de réessayer."));
        QCOMPARE(stored(), before + limit);
        peer.now = peer.now.addSecs(60);
        QCOMPARE(peer.call("POST", apiPath, peer.body(field, QStringLiteral("Bonjour"), limit)).status / 100, 2);
        QCOMPARE(stored(), before + limit + 1);
    }

    // A list read whole holds its newest items (the directory its first ones), at most so
    // many and within 768 KiB however many were written, so that its answer stays under
    // 1 MB: short texts fill the count, the heaviest texts the bytes.
    void floodedListStaysInItsWindow_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("heavy");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("kept");
        QTest::newRow("group, count") << "/conversations/{group}/messages"
                                      << "message"
                                      << "/conversations/{group}/messages" << false << 1001 << 1000;
        QTest::newRow("group, bytes") << "/conversations/{group}/messages"
                                      << "message"
                                      << "/conversations/{group}/messages" << true << 200 << 0;
        QTest::newRow("thread, count") << "/messages"
                                       << "message"
                                       << "/messages/with/{other}" << false << 1001 << 1000;
        QTest::newRow("thread, bytes") << "/messages"
                                       << "message"
                                       << "/messages/with/{other}" << true << 200 << 0;
        QTest::newRow("comments, count") << "/news/{post}/comments"
                                         << "contenu"
                                         << "/news/{post}" << false << 501 << 500;
        QTest::newRow("comments, bytes") << "/news/{post}/comments"
                                         << "contenu"
                                         << "/news/{post}" << true << 40 << 0;
        QTest::newRow("directory, count") << "/conversations"
                                          << "sujet"
                                          << "/conversations/discover" << false << 201 << 200;
        QTest::newRow("directory, bytes") << "/conversations"
                                          << "sujet"
                                          << "/conversations/discover" << true << 200 << 0;
    }

    void floodedListStaysInItsWindow()
    {
        QFETCH(QString, write);
        QFETCH(QString, field);
        QFETCH(QString, read);
        QFETCH(bool, heavy);
        QFETCH(int, written);
        QFETCH(int, kept);
        FloodPeer peer(100000);
        const QString writePath = peer.withIds(write);
        QString readPath = peer.withIds(read);
        readPath.replace(QStringLiteral("{other}"), QString::number(peer.others.first()));
        const qint64 totalBefore = peer.call("GET", readPath).object().value("total").toInteger();
        // Comments take the texts of the news: 20 000 characters; the others 1000.
        const qsizetype length = field == u"contenu" ? 20000 : 1000;
        QList<qint64> ids;
        for (int n = 0; n < written; ++n) {
            const QString text = heavy ? heaviestText(length, n) : QStringLiteral("Message %1").arg(n);
            const Reply reply = peer.call("POST", writePath, peer.body(field, text, 0));
            QCOMPARE(reply.status, 201);
            ids.append(reply.object().value("id").toInteger());
        }

        const Reply answer = peer.call("GET", readPath);

        QCOMPARE(answer.status, 200);
        QVERIFY2(answer.body.size() < 1000 * 1000, QByteArray::number(answer.body.size()));
        const QJsonObject object = answer.object();
        const QJsonArray items = read.endsWith(u"{other}") ? answer.array()
            : read == u"/news/{post}"                      ? object.value("comments").toArray()
                                                           : object.value("data").toArray();
        QList<qint64> shown;
        for (const QJsonValue &item : items)
            shown.append(item.toObject().value("id").toInteger());
        QVERIFY(!shown.isEmpty());
        if (heavy)
            QVERIFY(shown.size() < written);
        if (read.endsWith(u"discover")) {
            // The directory by subject: its first groups, the total counting them all.
            QCOMPARE(object.value("total").toInteger(), totalBefore + written);
            if (kept > 0)
                QCOMPARE(shown.size(), kept);
            return;
        }
        // The newest written, oldest first.
        QCOMPARE(shown, ids.mid(written - (kept > 0 ? kept : shown.size())));
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerFloods)
#include "tst_dev_server_floods.moc"
