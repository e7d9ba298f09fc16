#include "demo_messages.h"
#include "group_chat.h"
#include "messaging_api.h"
#include "signed_in_peer.h"
#include "support/test_main.h"
#include "users.h"

#include <QJsonArray>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

const QString staffGroup = QStringLiteral("Staff ES Plateau");
const QString cadetsGroup = QStringLiteral("Parents des Cadets");

// The signed-in peer (the demo manager) with the demo people and groups by name.
class MessagingPeer : public SignedInPeer
{
public:
    qint64 userByMail(const QString &mail) { return recordId(*users::findByEmail(store(), mail)); }
    qint64 groupNamed(const QString &subject)
    {
        for (const QJsonObject &group : records(group_chat::conversationsTable)) {
            if (group.value(QStringLiteral("sujet")).toString() == subject)
                return recordId(group);
        }
        return 0;
    }
    // The signed-in user's entry of the thread list with that user; empty when none.
    QJsonObject threadWith(qint64 userId)
    {
        for (const QJsonValue &entry : call("GET", QStringLiteral("/messages/threads")).array()) {
            if (entry.toObject().value("user").toObject().value("id").toInteger() == userId)
                return entry.toObject();
        }
        return {};
    }
    // The group as the signed-in user's conversation list shows it.
    QJsonObject listedGroup(qint64 id)
    {
        for (const QJsonValue &group : call("GET", QStringLiteral("/conversations")).object().value("data").toArray()) {
            if (group.toObject().value("id").toInteger() == id)
                return group.toObject();
        }
        return {};
    }
};

QList<qint64> messageIdsOf(const QJsonArray &items)
{
    QList<qint64> ids;
    for (const QJsonValue &item : items)
        ids.append(item.toObject().value("id").toInteger());
    return ids;
}

} // namespace

class TestDevServerMessaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void threadsOfTheDemoManager()
    {
        MessagingPeer peer;
        const qint64 moussa = peer.userByMail("moussa.bamba@kelza.test");
        const qint64 yann = peer.userByMail("yann.kouadio@kelza.test");
        const qint64 admin = peer.userByMail(adminEmail);
        const qint64 serge = peer.userByMail("serge.yao@kelza.test");
        const Reply reply = peer.call("GET", QStringLiteral("/messages/threads"));
        QCOMPARE(reply.status, 200);
        const QJsonArray threads = reply.array();
        QList<qint64> others;
        QList<int> unread;
        for (const QJsonValue &entry : threads) {
            others.append(entry.toObject().value("user").toObject().value("id").toInteger());
            unread.append(entry.toObject().value("unread_count").toInt());
        }
        // Enough threads for the list to scroll, the demo ones first.
        QCOMPARE(threads.size(), demo_messages::managerThreadCount);
        QCOMPARE(others.mid(0, 4), (QList<qint64>{moussa, yann, admin, serge}));
        QCOMPARE(unread.mid(0, 4), (QList<int>{2, 1, 0, 0}));
        QCOMPARE(QSet<qint64>(others.cbegin(), others.cend()).size(), others.size());
        QVERIFY(std::count(unread.cbegin(), unread.cend(), 1) >= 3);
        // Users remain with whom he has no thread yet.
        QVERIFY(peer.records(users::table).size() > others.size() + 2);

        const QJsonObject newest = threads.first().toObject().value("last_message").toObject();
        QCOMPARE(newest.value("id_expediteur").toInteger(), moussa);
        QCOMPARE(newest.value("id_destinataire").toInteger(), peer.managerId);
        QCOMPARE(newest.value("sender").toObject().value("prenoms").toString(), QStringLiteral("Moussa"));
        QCOMPARE(newest.value("receiver").toObject().value("id").toInteger(), peer.managerId);
        QVERIFY(threads.at(1).toObject().value("last_message").toObject().value("message").toString().size() > 140);
        // The newest message of the thread with the administrator is the manager's own.
        QCOMPARE(threads.at(2).toObject().value("last_message").toObject().value("id_expediteur").toInteger(),
                 peer.managerId);

        // One message is written like HTML; the administrator has threads of her own.
        const auto html = std::count_if(
            peer.records(MessagingApi::table).cbegin(), peer.records(MessagingApi::table).cend(),
            [](const QJsonObject &message) { return message.value("message").toString().contains("<b>"); });
        QCOMPARE(html, 1);
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.call("GET", QStringLiteral("/messages/threads")).array().size(), 3);
    }

    // Threads come by their newest message, newest first: the demo's message ids follow the
    // time they were sent, and a new message brings its thread to the top.
    void threadsComeByLatestMessage()
    {
        MessagingPeer peer;
        QList<QJsonObject> stored = peer.records(MessagingApi::table);
        std::sort(stored.begin(), stored.end(),
                  [](const QJsonObject &a, const QJsonObject &b) { return recordId(a) < recordId(b); });
        QVERIFY(std::is_sorted(stored.begin(), stored.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("created_at").toString() < b.value("created_at").toString();
        }));
        const auto threads = [&peer] {
            QList<qint64> others;
            QStringList times;
            for (const QJsonValue &entry : peer.call("GET", QStringLiteral("/messages/threads")).array()) {
                others.append(entry.toObject().value("user").toObject().value("id").toInteger());
                times.append(entry.toObject().value("last_message").toObject().value("created_at").toString());
            }
            return std::pair(others, times);
        };
        const auto [others, times] = threads();
        QCOMPARE(others.size(), demo_messages::managerThreadCount);
        QVERIFY(std::is_sorted(times.rbegin(), times.rend()));
        QVERIFY(times.first() > times.last());
        QCOMPARE(
            peer.call("POST", QStringLiteral("/messages"), {{"id_destinataire", others.last()}, {"message", "Bonjour"}})
                .status,
            201);
        const QList<qint64> after = threads().first;
        QCOMPARE(after.first(), others.last());
        QCOMPARE(after.mid(1), others.first(others.size() - 1));
    }

    // A correspondent who deleted his account takes his thread out of the list, which stays
    // whole for everyone he wrote to; his messages stay, without their sender.
    void aDeletedCorrespondentLeavesTheThreads()
    {
        MessagingPeer peer;
        const qint64 moussa = peer.userByMail("moussa.bamba@kelza.test");
        const qint64 yann = peer.userByMail("yann.kouadio@kelza.test");
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/users/%1").arg(moussa)).status, 200);
        peer.signIn(managerEmail, managerPassword);

        const Reply reply = peer.call("GET", QStringLiteral("/messages/threads"));
        QCOMPARE(reply.status, 200);
        const QJsonArray threads = reply.array();
        QCOMPARE(threads.size(), demo_messages::managerThreadCount - 1);
        for (const QJsonValue &entry : threads) {
            const QJsonObject user = entry.toObject().value("user").toObject();
            QVERIFY(user.value("id").toInteger() > 0);
            QVERIFY(user.value("id").toInteger() != moussa);
        }
        QCOMPARE(threads.first().toObject().value("user").toObject().value("id").toInteger(), yann);
        const QJsonArray kept = peer.call("GET", QStringLiteral("/messages/with/%1").arg(moussa)).array();
        QCOMPARE(kept.size(), 2);
        QVERIFY(kept.first().toObject().value("sender").isNull());
    }

    void threadWithOneUserOldestFirst()
    {
        MessagingPeer peer;
        const qint64 yann = peer.userByMail("yann.kouadio@kelza.test");
        const QJsonArray messages = peer.call("GET", QStringLiteral("/messages/with/%1").arg(yann)).array();
        QCOMPARE(messages.size(), 3);
        const QList<qint64> ids = messageIdsOf(messages);
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
        QCOMPARE(messages.at(1).toObject().value("id_expediteur").toInteger(), peer.managerId);
        QCOMPARE(messages.at(1).toObject().value("receiver").toObject().value("id").toInteger(), yann);
        QCOMPARE(peer.call("GET", QStringLiteral("/messages/with/99999")).array().size(), 0);
    }

    void sendingAMessage()
    {
        MessagingPeer peer;
        const qint64 serge = peer.userByMail("serge.yao@kelza.test");
        const qsizetype before = peer.records(MessagingApi::table).size();
        const Reply sent =
            peer.call("POST", QStringLiteral("/messages"), {{"id_destinataire", serge}, {"message", "  À lundi !  "}});
        QCOMPARE(sent.status, 201);
        const QJsonObject message = sent.object();
        QCOMPARE(message.value("message").toString(), QStringLiteral("À lundi !"));
        QCOMPARE(message.value("statut").toInt(), 0);
        QCOMPARE(message.value("id_expediteur").toInteger(), peer.managerId);
        QCOMPARE(message.value("sender").toObject().value("id").toInteger(), peer.managerId);
        QCOMPARE(peer.records(MessagingApi::table).size(), before + 1);
        QCOMPARE(peer.threadWith(serge).value("last_message").toObject().value("id"), message.value("id"));
        QCOMPARE(peer.threadWith(serge).value("unread_count").toInt(), 0);
        QCOMPARE(peer.call("GET", QStringLiteral("/messages/threads")).array().first().toObject().value("user"),
                 message.value("receiver"));
    }

    void refusedMessages_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("field");
        QTest::newRow("empty text") << QJsonObject{{"id_destinataire", 3}, {"message", ""}} << "message";
        QTest::newRow("blank text") << QJsonObject{{"id_destinataire", 3}, {"message", "   "}} << "message";
        QTest::newRow("no text") << QJsonObject{{"id_destinataire", 3}} << "message";
        QTest::newRow("unknown receiver")
            << QJsonObject{{"id_destinataire", 99999}, {"message", "m"}} << "id_destinataire";
        QTest::newRow("receiver as text")
            << QJsonObject{{"id_destinataire", "3"}, {"message", "m"}} << "id_destinataire";
        QTest::newRow("no receiver") << QJsonObject{{"message", "m"}} << "id_destinataire";
    }
    void refusedMessages()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, field);
        MessagingPeer peer;
        const qsizetype before = peer.records(MessagingApi::table).size();
        const Reply refused = peer.call("POST", QStringLiteral("/messages"), body);
        QCOMPARE(refused.status, 422);
        QVERIFY(refused.object().value("errors").toObject().contains(field));
        QCOMPARE(peer.records(MessagingApi::table).size(), before);
    }

    void oneMessageForItsSenderOrReceiverOnly()
    {
        MessagingPeer peer;
        qint64 own = 0;
        qint64 others = 0; // a message between the administrator and another user
        for (const QJsonObject &message : peer.records(MessagingApi::table)) {
            const bool mine = message.value("id_expediteur").toInteger() == peer.managerId ||
                message.value("id_destinataire").toInteger() == peer.managerId;
            (mine ? own : others) = recordId(message);
        }
        QVERIFY(own != 0 && others != 0);
        const Reply mine = peer.call("GET", QStringLiteral("/messages/%1").arg(own));
        QCOMPARE(mine.status, 200);
        QCOMPARE(mine.object().value("id").toInteger(), own);
        QVERIFY(mine.object().contains("sender") && mine.object().contains("receiver"));
        QCOMPARE(peer.call("GET", QStringLiteral("/messages/%1").arg(others)).status, 404);
        QCOMPARE(peer.call("GET", QStringLiteral("/messages/99999")).status, 404);
    }

    void markingAThreadRead()
    {
        MessagingPeer peer;
        const qint64 moussa = peer.userByMail("moussa.bamba@kelza.test");
        const qint64 yann = peer.userByMail("yann.kouadio@kelza.test");
        QCOMPARE(peer.threadWith(moussa).value("unread_count").toInt(), 2);
        const Reply marked = peer.call("PUT", QStringLiteral("/messages/with/%1/read").arg(moussa));
        QCOMPARE(marked.status, 200);
        QCOMPARE(marked.object().value("marked").toInt(), 2);
        QCOMPARE(peer.threadWith(moussa).value("unread_count").toInt(), 0);
        QCOMPARE(peer.threadWith(moussa).value("last_message").toObject().value("statut").toInt(), 1);
        QCOMPARE(peer.threadWith(yann).value("unread_count").toInt(), 1);

        // The messages the manager sent stay unread for their receiver.
        const Reply again = peer.call("PUT", QStringLiteral("/messages/with/%1/read").arg(yann));
        QCOMPARE(again.object().value("marked").toInt(), 1);
        const QJsonArray withYann = peer.call("GET", QStringLiteral("/messages/with/%1").arg(yann)).array();
        for (const QJsonValue &message : withYann)
            QCOMPARE(message.toObject().value("statut").toInt(), 1);
        peer.signIn(adminEmail, adminPassword);
        const qint64 mariam = peer.userByMail("mariam.toure@kelza.test");
        peer.call("PUT", QStringLiteral("/messages/with/%1/read").arg(mariam));
        const QJsonArray withMariam = peer.call("GET", QStringLiteral("/messages/with/%1").arg(mariam)).array();
        QCOMPARE(withMariam.last().toObject().value("id_expediteur").toInteger(), peer.userByMail(adminEmail));
        QCOMPARE(withMariam.last().toObject().value("statut").toInt(), 0);
    }

    void groupMessagesOldestFirstForMembers()
    {
        MessagingPeer peer;
        const qint64 staff = peer.groupNamed(staffGroup);
        const Reply reply = peer.call("GET", QStringLiteral("/conversations/%1/messages").arg(staff));
        QCOMPARE(reply.status, 200);
        const QJsonArray data = reply.object().value("data").toArray();
        QCOMPARE(data.size(), 7);
        const QList<qint64> ids = messageIdsOf(data);
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
        // A run of three messages by one author opens the group.
        QCOMPARE(data.at(0).toObject().value("author").toObject().value("id").toInteger(), peer.managerId);
        QCOMPARE(data.at(2).toObject().value("id_utilisateur").toInteger(), peer.managerId);
        QCOMPARE(data.last().toObject().value("message").toString(),
                 QStringLiteral("Coach, le bus part à 13h samedi ?"));
        QCOMPARE(peer.listedGroup(staff).value("last_message").toObject().value("id"),
                 data.last().toObject().value("id"));
        QCOMPARE(peer.listedGroup(staff).value("unread_count").toInt(), 3);

        QCOMPARE(peer.call("GET", QStringLiteral("/conversations/99999/messages")).status, 404);
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(
            peer.call("GET", QStringLiteral("/conversations/%1/messages").arg(peer.groupNamed(cadetsGroup))).status,
            403);
        QCOMPARE(peer.call("POST", QStringLiteral("/conversations/%1/messages").arg(peer.groupNamed(cadetsGroup)),
                           {{"message", "Bonjour"}})
                     .status,
                 403);
    }

    void writingToAGroup()
    {
        MessagingPeer peer;
        const qint64 staff = peer.groupNamed(staffGroup);
        QCOMPARE(peer.call("POST", QStringLiteral("/conversations/%1/messages").arg(staff), {{"message", " "}}).status,
                 422);
        const Reply sent =
            peer.call("POST", QStringLiteral("/conversations/%1/messages").arg(staff), {{"message", "Départ 13h."}});
        QCOMPARE(sent.status, 201);
        QCOMPARE(sent.object().value("id_conversation").toInteger(), staff);
        QCOMPARE(sent.object().value("author").toObject().value("id").toInteger(), peer.managerId);
        const QJsonObject listed = peer.listedGroup(staff);
        QCOMPARE(listed.value("last_message").toObject().value("id"), sent.object().value("id"));
        QCOMPARE(listed.value("unread_count").toInt(), 0);
        QCOMPARE(listed.value("updated_at"), sent.object().value("created_at"));

        // The administrator had read everything; the new message is unread for her.
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.listedGroup(staff).value("unread_count").toInt(), 1);
    }

    void markingAGroupRead()
    {
        MessagingPeer peer;
        const qint64 staff = peer.groupNamed(staffGroup);
        QCOMPARE(peer.listedGroup(staff).value("unread_count").toInt(), 3);
        QCOMPARE(peer.call("PUT", QStringLiteral("/conversations/%1/read").arg(staff)).status, 200);
        QCOMPARE(peer.listedGroup(staff).value("unread_count").toInt(), 0);
        QCOMPARE(peer.call("PUT", QStringLiteral("/conversations/99999/read")).status, 404);
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.call("PUT", QStringLiteral("/conversations/%1/read").arg(peer.groupNamed(cadetsGroup))).status,
                 403);
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerMessaging)
#include "tst_dev_server_messaging.moc"
