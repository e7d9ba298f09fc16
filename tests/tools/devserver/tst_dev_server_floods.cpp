#include "answer_bound.h"
#include "group_chat.h"
#include "messaging_api.h"
#include "news_api.h"
#include "server_context.h"
#include "signed_in_peer.h"
#include "support/test_main.h"
#include "users.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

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
        team =
            store()
                .findFirst(QStringLiteral("teams"),
                           [this](const QJsonObject &t) { return t.value("id_utilisateur").toInteger() == managerId; })
                ->value(QStringLiteral("id"))
                .toInteger();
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
        path.replace(QStringLiteral("{me}"), QString::number(managerId));
        path.replace(QStringLiteral("{team}"), QString::number(team));
        return path;
    }

    // The body of a write of that kind holding `text` in its text field (a group also in its
    // description, an activity its date); the n-th write adding to a group or a team adds the
    // n-th other account from the last (to a team as a player; the last accounts hold no post).
    QJsonObject body(const QString &field, const QString &text, qsizetype n) const
    {
        if (field == u"id_utilisateur")
            return {{field, others.at(others.size() - 1 - n)}, {QStringLiteral("poste"), QStringLiteral("Joueurs")}};
        QJsonObject body{{field, text}};
        if (field == u"titre")
            body.insert(QStringLiteral("date"), QStringLiteral("2026-09-01"));
        if (field == u"sujet") {
            body.insert(QStringLiteral("description"), text);
            body.insert(QStringLiteral("type"), QStringLiteral("public"));
        }
        // A group's message ignores the receiver.
        if (field == u"message")
            body.insert(QStringLiteral("id_destinataire"), others.first());
        return body;
    }

    qint64 group = 0;
    qint64 post = 0;
    qint64 team = 0;
    QList<qint64> others;
};

} // namespace

class TestDevServerFloods : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Half of a surrogate pair, escaped alone, is valid JSON but no text, and a control
    // character other than tab, line feed and carriage return is no character of a text:
    // refused before anything is stored, at any depth; the same write with a whole pair, a
    // tab or a line break goes through.
    void invalidCharacterIsRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("refused");
        QTest::addColumn<QByteArray>("accepted");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("table");
        QTest::newRow("news post, half pair")
            << QByteArray("POST") << "/news" << QByteArray(R"({"contenu":"<p>x\ud800y</p>"})")
            << QByteArray(R"({"contenu":"<p>x\ud83d\ude00y</p>"})") << "contenu" << NewsApi::table;
        QTest::newRow("group message, half pair")
            << QByteArray("POST") << "/conversations/{group}/messages" << QByteArray(R"({"message":"x\udc00"})")
            << QByteArray(R"({"message":"x\ud83d\ude00"})") << "message" << group_chat::messagesTable;
        QTest::newRow("comment, half pair")
            << QByteArray("POST") << "/news/{post}/comments" << QByteArray(R"({"contenu":"\ud83d x"})")
            << QByteArray(R"({"contenu":"\ud83d\ude00 x"})") << "contenu" << NewsApi::commentsTable;
        QTest::newRow("team name, half pair") << QByteArray("POST") << "/teams" << QByteArray(R"({"nom":"x\ud800y"})")
                                              << QByteArray(R"({"nom":"x\ud83d\ude00y"})") << "nom"
                                              << "teams";
        QTest::newRow("in a list of an object, half pair")
            << QByteArray("POST") << "/conversations"
            << QByteArray(R"({"sujet":"Groupe","type":"public","extra":{"notes":["a","\ud800"]}})")
            << QByteArray(R"({"sujet":"Groupe","type":"public","extra":{"notes":["a","\ud83d\ude00"]}})") << "notes"
            << group_chat::conversationsTable;
        QTest::newRow("news post, control character")
            << QByteArray("POST") << "/news" << QByteArray(R"({"contenu":"<p>x\u0001y</p>"})")
            << QByteArray(R"({"contenu":"<p>x\ty\r\nz</p>"})") << "contenu" << NewsApi::table;
        QTest::newRow("group message, nul character")
            << QByteArray("POST") << "/conversations/{group}/messages" << QByteArray(R"({"message":"x\u0000"})")
            << QByteArray(R"({"message":"x\ny"})") << "message" << group_chat::messagesTable;
        QTest::newRow("private message, escape character")
            << QByteArray("POST") << "/messages" << QByteArray(R"({"message":"x\u001by","id_destinataire":1})")
            << QByteArray(R"({"message":"x\ty","id_destinataire":1})") << "message" << MessagingApi::table;
        QTest::newRow("comment, last control character")
            << QByteArray("POST") << "/news/{post}/comments" << QByteArray(R"({"contenu":"x\u001f"})")
            << QByteArray(R"({"contenu":"x\r\ny"})") << "contenu" << NewsApi::commentsTable;
        QTest::newRow("group subject, form feed")
            << QByteArray("POST") << "/conversations" << QByteArray(R"({"sujet":"Gr\foupe","type":"public"})")
            << QByteArray(R"({"sujet":"Gr\toupe","type":"public"})") << "sujet" << group_chat::conversationsTable;
        QTest::newRow("own name, vertical tab")
            << QByteArray("PUT") << "/users/{me}" << QByteArray(R"({"nom":"Kon\u000ban"})")
            << QByteArray(R"({"nom":"Kon\tan"})") << "nom" << users::table;
    }

    void invalidCharacterIsRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, refused);
        QFETCH(QByteArray, accepted);
        QFETCH(QString, field);
        QFETCH(QString, table);
        FloodPeer peer(60);
        const QList<QJsonObject> before = peer.records(table);

        const Reply refusal = peer.send(method, "/api" + peer.withIds(path), refused, "application/json");

        QCOMPARE(refusal.status, 422);
        QCOMPARE(refusal.object().value("errors").toObject().value(field).toArray(),
                 QJsonArray{QStringLiteral("Ce champ contient un caractère invalide.")});
        QCOMPARE(peer.records(table), before);
        const Reply taken = peer.send(method, "/api" + peer.withIds(path), accepted, "application/json");
        QCOMPARE(taken.status / 100, 2);
        QVERIFY(peer.records(table) != before);
    }

    // Each kind of write that adds a record or a member is bounded per account: past the
    // limit, 429 with a French message and nothing stored, until the window moves on.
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
        QTest::newRow("team") << "/teams"
                              << "nom"
                              << "teams";
        QTest::newRow("team member") << "/teams/{team}/members"
                                     << "id_utilisateur"
                                     << "positions";
        QTest::newRow("activity") << "/activities"
                                  << "titre"
                                  << "activities";
        QTest::newRow("field") << "/fields"
                               << "nom_terrain"
                               << "fields";
        QTest::newRow("competition") << "/competitions"
                                     << "nom"
                                     << "competitions";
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

    // A write sent again with its Idempotency-Key gets the first answer and is not counted
    // again: an outbox replayed after a lost answer does not use up the rate.
    void keptAnswersAreNotCountedAgain()
    {
        constexpr int limit = 2;
        FloodPeer peer(limit);
        const QByteArray team = QJsonDocument(peer.body("nom", QStringLiteral("Les Aigles"), 0)).toJson();
        auto create = [&](const QByteArray &key) {
            return peer.send("POST", QStringLiteral("/api/teams"), team, "application/json",
                             {{"Idempotency-Key", key}});
        };
        const qsizetype before = peer.records(QStringLiteral("teams")).size();

        const Reply first = create("equipe-1");
        for (int n = 0; n < 3; ++n) {
            const Reply again = create("equipe-1");
            QCOMPARE(again.status, 201);
            QCOMPARE(again.body, first.body);
        }
        const Reply second = create("equipe-2");
        const Reply third = create("equipe-3");

        QCOMPARE(first.status, 201);
        QCOMPARE(second.status, 201);
        QCOMPARE(third.status, 429);
        QCOMPARE(peer.records(QStringLiteral("teams")).size(), before + limit);
    }

    // Accounts are made no faster than one account may write: registrations from one client
    // address past their share of the minute are refused (429, the same French message) and
    // make no account, until the window moves on.
    void registrationsPastTheirShareAreRefused()
    {
        FloodPeer peer(6);
        peer.token.clear();
        const int perAddress = WriteLimit{6, 60}.perAddress();
        auto signUp = [&peer](int n) {
            return peer.call(
                "POST", QStringLiteral("/auth/register"),
                {{QStringLiteral("nom"), QStringLiteral("Inscrit")},
                 {QStringLiteral("prenoms"), QString::number(n)},
                 {QStringLiteral("email"), QStringLiteral("inscrit%1@exemple.ci").arg(n)},
                 {QStringLiteral("telephone"), QStringLiteral("+225 05 00 00 %1").arg(n, 2, 10, QChar(u'0'))},
                 {QStringLiteral("pass"), QStringLiteral("secret1")}});
        };
        const qsizetype before = peer.records(users::table).size();

        for (int n = 0; n < perAddress; ++n)
            QCOMPARE(signUp(n).status, 201);
        const Reply refused = signUp(perAddress);

        QCOMPARE(refused.status, 429);
        QCOMPARE(refused.object().value("message").toString(),
                 QStringLiteral("Trop d'envois en peu de temps : patientez un instant avant de réessayer."));
        QCOMPARE(peer.records(users::table).size(), before + perAddress);
        peer.now = peer.now.addSecs(60);
        QCOMPARE(signUp(perAddress).status, 201);
    }

    // The writes are counted per account and per kind: one kind used up leaves the user's
    // other kinds, and the same kind for another account, as they were.
    void writeRateIsCountedPerAccountAndKind()
    {
        constexpr int limit = 2;
        FloodPeer peer(limit);
        auto privateMessageTo = [&peer](qint64 receiver) {
            return peer.call("POST", QStringLiteral("/messages"),
                             {{QStringLiteral("id_destinataire"), receiver},
                              {QStringLiteral("message"), QStringLiteral("Bonjour")}});
        };
        for (int n = 0; n < limit; ++n)
            QCOMPARE(privateMessageTo(peer.others.first()).status, 201);
        QCOMPARE(privateMessageTo(peer.others.first()).status, 429);

        const Reply comment = peer.call("POST", peer.withIds(QStringLiteral("/news/{post}/comments")),
                                        peer.body(QStringLiteral("contenu"), QStringLiteral("Bravo"), 0));
        peer.signIn(adminEmail, adminPassword);
        const Reply fromAnother = privateMessageTo(peer.managerId);

        QCOMPARE(comment.status, 201);
        QCOMPARE(fromAnother.status, 201);
        QCOMPARE(peer.records(MessagingApi::table).last().value("id_destinataire").toInteger(), peer.managerId);
    }

    // A list read whole holds its newest items (the directory its first ones), at most so
    // many and as many as the answer has room for however many were written, so that its
    // answer stays under 1 MB: short texts fill the count, the heaviest texts the bytes, up to
    // the last item that fits. The user's groups come newest first, the other lists oldest
    // first.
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
                                      << "/conversations/{group}/messages" << true << 400 << 0;
        QTest::newRow("thread, count") << "/messages"
                                       << "message"
                                       << "/messages/with/{other}" << false << 1001 << 1000;
        QTest::newRow("thread, bytes") << "/messages"
                                       << "message"
                                       << "/messages/with/{other}" << true << 400 << 0;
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
        QTest::newRow("my groups, count") << "/conversations"
                                          << "sujet"
                                          << "/conversations" << false << 201 << 200;
        QTest::newRow("my groups, bytes") << "/conversations"
                                          << "sujet"
                                          << "/conversations" << true << 200 << 0;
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
        QStringList texts;
        for (int n = 0; n < written; ++n) {
            texts.append(heavy ? heaviestText(length, n) : QStringLiteral("Message %1").arg(n));
            const Reply reply = peer.call("POST", writePath, peer.body(field, texts.last(), 0));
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
        if (heavy) {
            QVERIFY(shown.size() < written);
            // No room left for one more item.
            QVERIFY2(answer.body.size() > answerBounds.answerBytes - answerBounds.itemBytes,
                     QByteArray::number(answer.body.size()));
        }
        if (read.endsWith(u"discover")) {
            // The directory by subject: its first groups, the total counting them all.
            QCOMPARE(object.value("total").toInteger(), totalBefore + written);
            if (kept > 0)
                QCOMPARE(shown.size(), kept);
            auto subjectOrder = [](const QString &left, const QString &right) {
                return QString::localeAwareCompare(left.toLower(), right.toLower());
            };
            QStringList subjects;
            for (const QJsonValue &item : items)
                subjects.append(item.toObject().value("sujet").toString());
            QVERIFY(std::is_sorted(subjects.begin(), subjects.end(), [&](const QString &left, const QString &right) {
                return subjectOrder(left, right) < 0;
            }));
            // Every group written and left out comes after the last one shown.
            for (qsizetype n = 0; n < written; ++n) {
                if (!shown.contains(ids.at(n)))
                    QVERIFY2(subjectOrder(texts.at(n), subjects.last()) >= 0, qPrintable(texts.at(n).right(8)));
            }
            return;
        }
        // The newest written.
        QList<qint64> newest = ids.mid(written - (kept > 0 ? kept : shown.size()));
        if (read == u"/conversations")
            std::reverse(newest.begin(), newest.end());
        QCOMPARE(shown, newest);
    }

    // A user in 250 groups is answered the 200 of the latest activity, newest first, in the
    // one page that the sync's pull reads whole; a group that changes comes back first. A
    // pull since a time gets every group changed since, when they fit the window, and no
    // second page.
    void myGroupsAreTheNewestTwoHundred()
    {
        FloodPeer peer(100000);
        const QDateTime start = peer.now.addDays(1);
        const qint64 totalBefore =
            peer.call("GET", QStringLiteral("/conversations")).object().value("total").toInteger();
        QList<qint64> ids;
        for (int n = 0; n < 250; ++n) {
            peer.now = start.addSecs(n);
            ids.append(peer.call("POST", QStringLiteral("/conversations"), peer.body("sujet", QString::number(n), 0))
                           .object()
                           .value("id")
                           .toInteger());
        }
        peer.now = start.addSecs(250);
        QCOMPARE(peer.call("POST", QStringLiteral("/conversations/%1/messages").arg(ids.first()),
                           {{QStringLiteral("message"), QStringLiteral("De retour")}})
                     .status,
                 201);
        auto shownIds = [](const QJsonObject &page) {
            QList<qint64> shown;
            for (const QJsonValue &group : page.value("data").toArray())
                shown.append(group.toObject().value("id").toInteger());
            return shown;
        };
        auto newestFirst = [&ids](qsizetype from) {
            QList<qint64> newest{ids.first()};
            for (qsizetype i = ids.size() - 1; i >= from; --i)
                newest.append(ids.at(i));
            return newest;
        };

        const QJsonObject whole = peer.call("GET", QStringLiteral("/conversations")).object();
        const QString since = ServerContext::timestamp(start.addSecs(100));
        const QJsonObject pulled =
            peer.call("GET", QStringLiteral("/conversations?updated_since=%1").arg(since)).object();
        const QJsonObject second =
            peer.call("GET", QStringLiteral("/conversations?updated_since=%1&page=2").arg(since)).object();

        QCOMPARE(shownIds(whole), newestFirst(51));
        QCOMPARE(whole.value("total").toInteger(), totalBefore + 250);
        QCOMPARE(whole.value("last_page").toInteger(), 1);
        QCOMPARE(shownIds(pulled), newestFirst(100));
        QCOMPARE(pulled.value("total").toInteger(), 151);
        QCOMPARE(pulled.value("last_page").toInteger(), 1);
        QCOMPARE(shownIds(second), QList<qint64>());
    }

    // A user who exchanged with 250 people is answered the 200 threads of the newest
    // messages, newest first; with the heaviest names and messages, fewer, as many as the
    // answer has room for under 1 MB.
    void myThreadsAreTheNewestWithinTheWindow_data()
    {
        QTest::addColumn<bool>("heavy");
        QTest::addColumn<int>("kept");
        QTest::newRow("count") << false << 200;
        QTest::newRow("bytes") << true << 0;
    }

    void myThreadsAreTheNewestWithinTheWindow()
    {
        QFETCH(bool, heavy);
        QFETCH(int, kept);
        FloodPeer peer(100000);
        const QDateTime start = peer.now.addDays(1);
        RecordStore &store = peer.store();
        if (heavy) {
            // The receiver of every message, named in each thread, is as heavy as its sender.
            QJsonObject manager = *store.find(users::table, peer.managerId);
            manager.insert(QStringLiteral("nom"), QString(100, heaviestCharacter));
            manager.insert(QStringLiteral("prenoms"), QString(150, heaviestCharacter));
            store.replace(users::table, manager);
        }
        QList<qint64> correspondents;
        for (int n = 0; n < 250; ++n) {
            const QJsonObject user =
                store.insert(users::table,
                             {{QStringLiteral("nom"), heavy ? QString(100, heaviestCharacter) : QStringLiteral("Nom")},
                              {QStringLiteral("prenoms"), heavy ? QString(150, heaviestCharacter) : QString::number(n)},
                              {QStringLiteral("email"), QStringLiteral("correspondant%1@kelza.test").arg(n)},
                              {QStringLiteral("avatar"), QJsonValue::Null}});
            correspondents.append(recordId(user));
            const QString sent = ServerContext::timestamp(start.addSecs(n));
            store.insert(MessagingApi::table,
                         {{QStringLiteral("id_expediteur"), recordId(user)},
                          {QStringLiteral("id_destinataire"), peer.managerId},
                          {QStringLiteral("message"), heavy ? heaviestText(1000, n) : QStringLiteral("Bonjour")},
                          {QStringLiteral("statut"), 0},
                          {QStringLiteral("fichier"), QJsonValue::Null},
                          {QStringLiteral("created_at"), sent},
                          {QStringLiteral("updated_at"), sent}});
        }

        const Reply answer = peer.call("GET", QStringLiteral("/messages/threads"));

        QCOMPARE(answer.status, 200);
        QVERIFY2(answer.body.size() < 1000 * 1000, QByteArray::number(answer.body.size()));
        QList<qint64> shown;
        QList<int> unread;
        for (const QJsonValue &thread : answer.array()) {
            shown.append(thread.toObject().value("user").toObject().value("id").toInteger());
            unread.append(thread.toObject().value("unread_count").toInt());
        }
        if (kept > 0) {
            QCOMPARE(shown.size(), kept);
        } else {
            QVERIFY(shown.size() > 100 && shown.size() < 200);
            QVERIFY2(answer.body.size() > answerBounds.answerBytes - answerBounds.itemBytes,
                     QByteArray::number(answer.body.size()));
        }
        QList<qint64> newest;
        for (qsizetype i = correspondents.size() - 1; newest.size() < shown.size(); --i)
            newest.append(correspondents.at(i));
        QCOMPARE(shown, newest);
        QCOMPARE(unread, QList<int>(shown.size(), 1));
    }

    // The heaviest page of the news (ten posts of 20 000 of the heaviest characters by an
    // author with the heaviest names) and the heaviest post with its comments stay under
    // 1 MB; each answer holds them all.
    void heaviestNewsAnswersStayUnderOneMegabyte()
    {
        FloodPeer peer(100000);
        QCOMPARE(peer.call("PUT", peer.withIds(QStringLiteral("/users/{me}")),
                           {{QStringLiteral("nom"), QString(100, heaviestCharacter)},
                            {QStringLiteral("prenoms"), QString(150, heaviestCharacter)}})
                     .status,
                 200);
        QList<qint64> posts;
        for (int n = 0; n < 10; ++n) {
            const Reply posted =
                peer.call("POST", QStringLiteral("/news"), peer.body("contenu", heaviestText(20000, n), 0));
            QCOMPARE(posted.status, 201);
            posts.prepend(posted.object().value("id").toInteger());
        }
        for (int n = 0; n < 20; ++n) {
            QCOMPARE(peer.call("POST", QStringLiteral("/news/%1/comments").arg(posts.first()),
                               peer.body("contenu", heaviestText(20000, n), 0))
                         .status,
                     201);
        }

        const Reply page = peer.call("GET", QStringLiteral("/news?per_page=10"));
        const Reply post = peer.call("GET", QStringLiteral("/news/%1").arg(posts.first()));

        QCOMPARE(page.status, 200);
        QVERIFY2(page.body.size() < 1000 * 1000, QByteArray::number(page.body.size()));
        QList<qint64> shown;
        for (const QJsonValue &item : page.object().value("data").toArray())
            shown.append(item.toObject().value("id").toInteger());
        QCOMPARE(shown, posts);
        QCOMPARE(post.status, 200);
        QVERIFY2(post.body.size() < 1000 * 1000, QByteArray::number(post.body.size()));
        QVERIFY(!post.object().value("comments").toArray().isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerFloods)
#include "tst_dev_server_floods.moc"
