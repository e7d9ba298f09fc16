#include "news_api.h"
#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

// The signed-in peer (the demo manager) with the news list as the signed-in user gets it.
class NewsPeer : public SignedInPeer
{
public:
    // Every post of the list, reading every page.
    QList<QJsonObject> listed(const QString &since = {})
    {
        QList<QJsonObject> posts;
        for (int page = 1;; ++page) {
            QString path = QStringLiteral("/news?page=%1").arg(page);
            if (!since.isEmpty())
                path += QStringLiteral("&updated_since=") + QString::fromLatin1(QUrl::toPercentEncoding(since));
            const QJsonObject answer = call("GET", path).object();
            for (const QJsonValue &post : answer.value("data").toArray())
                posts.append(post.toObject());
            if (page >= answer.value("last_page").toInt())
                return posts;
        }
    }

    std::optional<QJsonObject> listedPost(qint64 id)
    {
        for (const QJsonObject &post : listed()) {
            if (post.value("id").toInteger() == id)
                return post;
        }
        return std::nullopt;
    }

    // A published demo post of someone else than the demo manager, which he does not like.
    qint64 otherAuthorsPost()
    {
        QSet<qint64> liked;
        for (const QJsonObject &like : records(NewsApi::likesTable)) {
            if (like.value("id_utilisateur").toInteger() == managerId)
                liked.insert(like.value("id_entre").toInteger());
        }
        for (const QJsonObject &post : records(NewsApi::table)) {
            const qint64 id = post.value("id").toInteger();
            if (post.value("id_utilisateur").toInteger() != managerId && post.value("statut").toInt() == 1 &&
                !liked.contains(id))
                return id;
        }
        return 0;
    }

    qint64 publish(const QString &text)
    {
        return call("POST", QStringLiteral("/news"), QJsonObject{{"contenu", text}}).object().value("id").toInteger();
    }
};

qsizetype wordCount(const QString &html)
{
    QString text = html;
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
}

} // namespace

class TestDevServerNews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void demoNewsShowEveryState()
    {
        NewsPeer peer;
        const QList<QJsonObject> stored = peer.records(NewsApi::table);
        QCOMPARE(stored.size(), 8);
        const QList<QJsonObject> posts = peer.listed();
        QCOMPARE(posts.size(), 8);
        auto count = [&posts](auto test) { return std::count_if(posts.begin(), posts.end(), test); };
        const qint64 manager = peer.managerId;
        QCOMPARE(count([manager](const QJsonObject &p) { return p.value("id_utilisateur").toInteger() == manager; }),
                 2);
        QCOMPARE(count([](const QJsonObject &p) { return p.value("statut").toInt() == 0; }), 1);
        QCOMPARE(count([](const QJsonObject &p) { return p.value("liked").toBool(); }), 1);
        QCOMPARE(count([](const QJsonObject &p) { return p.value("contenu").toString().startsWith("<p><img"); }), 1);
        QCOMPARE(count([](const QJsonObject &p) { return wordCount(p.value("contenu").toString()) > 50; }), 1);
        QCOMPARE(count([](const QJsonObject &p) { return p.value("contenu").toString().contains("&amp;"); }), 1);
        QCOMPARE(count([](const QJsonObject &p) { return p.value("comments_count").toInt() > 0; }), 4);
        QVERIFY(std::all_of(posts.begin(), posts.end(), [](const QJsonObject &p) {
            return p.value("author").toObject().contains("avatar") && !p.contains("comments");
        }));

        // The unpublished post goes to its author only.
        peer.signIn(adminEmail, adminPassword);
        const QList<QJsonObject> seenByAdmin = peer.listed();
        QCOMPARE(seenByAdmin.size(), 7);
        QVERIFY(std::none_of(seenByAdmin.begin(), seenByAdmin.end(),
                             [](const QJsonObject &p) { return p.value("liked").toBool(); }));
        for (const QJsonObject &post : stored) {
            if (post.value("statut").toInt() == 0)
                QCOMPARE(peer.call("GET", QStringLiteral("/news/%1").arg(post.value("id").toInteger())).status, 404);
        }
    }

    void detailListsCommentsOldestFirstWithTheirAuthor()
    {
        NewsPeer peer;
        const QJsonObject first = peer.records(NewsApi::table).first();
        const Reply detail = peer.call("GET", QStringLiteral("/news/%1").arg(first.value("id").toInteger()));
        QCOMPARE(detail.status, 200);
        const QJsonArray comments = detail.object().value("comments").toArray();
        QCOMPARE(comments.size(), 2);
        QCOMPARE(detail.object().value("comments_count").toInt(), 2);
        QVERIFY(comments.at(0).toObject().value("created_at").toString() <
                comments.at(1).toObject().value("created_at").toString());
        QCOMPARE(comments.at(0).toObject().value("user").toObject().value("id").toInteger(),
                 comments.at(0).toObject().value("id_utilisateur").toInteger());
        QVERIFY(comments.at(1).toObject().value("user").isNull());
        QCOMPARE(comments.at(0).toObject().value("id_entre").toInteger(), first.value("id").toInteger());
        QCOMPARE(detail.object().value("liked"), QJsonValue(false));
        QCOMPARE(peer.call("GET", QStringLiteral("/news/999")).status, 404);
    }

    // A renamed author's posts show the new name, in the list and the detail as in his comments;
    // a post whose author's account is gone has no author.
    void postsShowTheirAuthorAsHeIsNow()
    {
        NewsPeer peer;
        const qint64 own = peer.publish(QStringLiteral("Avant le changement de nom."));
        const qint64 other = peer.otherAuthorsPost();
        QCOMPARE(peer.call("POST", QStringLiteral("/news/%1/comments").arg(other), {{"contenu", "Bravo"}}).status, 201);
        QCOMPARE(peer.call("PUT", QStringLiteral("/users/%1").arg(peer.managerId), {{"nom", "Kouamé-Ahoua"}}).status,
                 200);
        const QJsonObject detail = peer.call("GET", QStringLiteral("/news/%1").arg(own)).object();
        const QJsonObject commented = peer.call("GET", QStringLiteral("/news/%1").arg(other)).object();
        const QJsonObject comment = commented.value("comments").toArray().last().toObject();
        for (const QJsonObject &author : {peer.listedPost(own)->value("author").toObject(),
                                          detail.value("author").toObject(), comment.value("user").toObject()}) {
            QCOMPARE(author.value("id").toInteger(), peer.managerId);
            QCOMPARE(author.value("nom").toString(), QStringLiteral("Kouamé-Ahoua"));
        }
        for (const QJsonObject &post : peer.listed()) {
            if (post.value("id_utilisateur").toInteger() == peer.managerId)
                QCOMPARE(post.value("author").toObject().value("nom").toString(), QStringLiteral("Kouamé-Ahoua"));
        }

        const qint64 otherAuthor = commented.value("id_utilisateur").toInteger();
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/users/%1").arg(otherAuthor)).status, 200);
        peer.signIn(managerEmail, managerPassword);
        QVERIFY(peer.listedPost(other)->value("author").isNull());
    }

    void publishedWithAuthorAndZeroCounters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("status");
        QTest::newRow("short") << 12 << 201;
        QTest::newRow("over the default limit") << 1500 << 201;
        QTest::newRow("at the limit") << 20000 << 201;
        QTest::newRow("over the limit") << 20001 << 422;
    }
    void publishedWithAuthorAndZeroCounters()
    {
        QFETCH(int, length);
        QFETCH(int, status);
        NewsPeer peer;
        peer.now = QDateTime::currentDateTimeUtc().addSecs(3600);
        const QString text = QStringLiteral("<p>") + QString(length - 7, QLatin1Char('x')) + QStringLiteral("</p>");
        const Reply created = peer.call("POST", QStringLiteral("/news"), QJsonObject{{"contenu", text}});
        QCOMPARE(created.status, status);
        if (status != 201) {
            QCOMPARE(peer.records(NewsApi::table).size(), 8);
            return;
        }
        const QJsonObject post = created.object();
        QCOMPARE(post.value("contenu").toString(), text);
        QCOMPARE(post.value("id_utilisateur").toInteger(), peer.managerId);
        QCOMPARE(post.value("author").toObject().value("id").toInteger(), peer.managerId);
        QCOMPARE(post.value("author").toObject().value("prenoms").toString(), QStringLiteral("Ibrahim"));
        QCOMPARE(post.value("statut").toInt(), 1);
        for (const char *counter : {"comments_count", "likes_count", "views_count"})
            QCOMPARE(post.value(QLatin1String(counter)), QJsonValue(0));
        QCOMPARE(post.value("liked"), QJsonValue(false));
        QCOMPARE(post.value("created_at").toString(), ServerContext::timestamp(peer.now));
        QCOMPARE(post.value("updated_at").toString(), ServerContext::timestamp(peer.now));
        QCOMPARE(peer.listed().size(), 9);
    }

    void emptyTextsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("publish") << QByteArray("POST") << "/news";
        QTest::newRow("edit") << QByteArray("PUT") << "/news/%1";
        QTest::newRow("comment") << QByteArray("POST") << "/news/%1/comments";
    }
    void emptyTextsAreRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        NewsPeer peer;
        const qint64 mine = peer.publish(QStringLiteral("<p>Le mien</p>"));
        for (const QJsonObject &body : {QJsonObject{{"contenu", "  "}}, QJsonObject{{"contenu", 3}}, QJsonObject{}}) {
            const Reply refused = peer.call(method, path.contains("%1") ? path.arg(mine) : path, body);
            QCOMPARE(refused.status, 422);
            QVERIFY(refused.object().value("errors").toObject().contains("contenu"));
        }
        const QJsonObject post = *peer.store().find(NewsApi::table, mine);
        QCOMPARE(post.value("contenu").toString(), QStringLiteral("<p>Le mien</p>"));
        QCOMPARE(post.value("comments_count").toInt(), 0);
        QCOMPARE(peer.records(NewsApi::table).size(), 9);
    }

    void editedAndDeletedByTheAuthorOnly()
    {
        NewsPeer peer;
        const QDateTime published = QDateTime::currentDateTimeUtc().addSecs(3600);
        peer.now = published;
        const qint64 mine = peer.publish(QStringLiteral("<p>Avant</p>"));
        const qint64 theirs = peer.otherAuthorsPost();
        QCOMPARE(peer.call("PUT", QStringLiteral("/news/%1").arg(theirs), QJsonObject{{"contenu", "<p>X</p>"}}).status,
                 403);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/news/%1").arg(theirs)).status, 403);
        QVERIFY(peer.listedPost(theirs));

        peer.now = peer.now.addSecs(60);
        const Reply edited =
            peer.call("PUT", QStringLiteral("/news/%1").arg(mine), QJsonObject{{"contenu", "<p>Après</p>"}});
        QCOMPARE(edited.status, 200);
        QCOMPARE(edited.object().value("contenu").toString(), QStringLiteral("<p>Après</p>"));
        QCOMPARE(edited.object().value("updated_at").toString(), ServerContext::timestamp(published.addSecs(60)));
        QCOMPARE(edited.object().value("created_at").toString(), ServerContext::timestamp(published));
        QCOMPARE(peer.listedPost(mine)->value("contenu").toString(), QStringLiteral("<p>Après</p>"));

        QCOMPARE(peer.call("POST", QStringLiteral("/news/%1/comments").arg(mine), QJsonObject{{"contenu", "c"}}).status,
                 201);
        QCOMPARE(peer.call("POST", QStringLiteral("/news/%1/like").arg(mine)).status, 200);
        QCOMPARE(peer.call("DELETE", QStringLiteral("/news/%1").arg(mine)).status, 200);
        QVERIFY(!peer.listedPost(mine));
        QCOMPARE(peer.call("GET", QStringLiteral("/news/%1").arg(mine)).status, 404);
        auto ofPost = [mine](const QJsonObject &record) { return record.value("id_entre").toInteger() == mine; };
        const QList<QJsonObject> comments = peer.records(NewsApi::commentsTable);
        QVERIFY(std::none_of(comments.begin(), comments.end(), ofPost));
        const QList<QJsonObject> likes = peer.records(NewsApi::likesTable);
        QVERIFY(std::none_of(likes.begin(), likes.end(), ofPost));

        // An administrator is no author.
        peer.signIn(adminEmail, adminPassword);
        const qint64 adminId = peer.call("GET", QStringLiteral("/auth/user")).object().value("id").toInteger();
        for (const QJsonObject &post : peer.records(NewsApi::table)) {
            const qint64 author = post.value("id_utilisateur").toInteger();
            if (author != adminId && author != peer.managerId) {
                QCOMPARE(peer.call("DELETE", QStringLiteral("/news/%1").arg(post.value("id").toInteger())).status, 403);
                break;
            }
        }
        QCOMPARE(peer.records(NewsApi::table).size(), 8);
    }

    // A comment moves the counter and the change time: the next pull brings the post.
    void commentIsAnsweredWithItsAuthorAndPulledAgain()
    {
        NewsPeer peer;
        const qint64 theirs = peer.otherAuthorsPost();
        const int before = peer.store().find(NewsApi::table, theirs)->value("comments_count").toInt();
        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(3600);
        const QString since = ServerContext::timestamp(later.addSecs(-60));
        QVERIFY(peer.listed(since).isEmpty());
        peer.now = later;
        const Reply comment =
            peer.call("POST", QStringLiteral("/news/%1/comments").arg(theirs), QJsonObject{{"contenu", " Merci "}});
        QCOMPARE(comment.status, 201);
        const QJsonObject answer = comment.object();
        QCOMPARE(answer.value("contenu").toString(), QStringLiteral("Merci"));
        QCOMPARE(answer.value("id_entre").toInteger(), theirs);
        QCOMPARE(answer.value("id_utilisateur").toInteger(), peer.managerId);
        QCOMPARE(answer.value("statut").toInt(), 1);
        QCOMPARE(answer.value("user").toObject().value("id").toInteger(), peer.managerId);
        QCOMPARE(answer.value("created_at").toString(), ServerContext::timestamp(later));

        const QList<QJsonObject> pulled = peer.listed(since);
        QCOMPARE(pulled.size(), 1);
        QCOMPARE(pulled.first().value("comments_count").toInt(), before + 1);
        const QJsonArray comments =
            peer.call("GET", QStringLiteral("/news/%1").arg(theirs)).object().value("comments").toArray();
        QCOMPARE(comments.size(), before + 1);
        QCOMPARE(comments.last().toObject().value("contenu").toString(), QStringLiteral("Merci"));
    }

    // The like is the signed-in user's: pressed twice it goes back.
    void likeTogglesTheUsersLike()
    {
        NewsPeer peer;
        const qint64 theirs = peer.otherAuthorsPost();
        const QJsonObject stored = *peer.store().find(NewsApi::table, theirs);
        const int before = stored.value("likes_count").toInt();
        QCOMPARE(peer.listedPost(theirs)->value("liked"), QJsonValue(false));

        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(3600);
        peer.now = later;
        const Reply liked = peer.call("POST", QStringLiteral("/news/%1/like").arg(theirs));
        QCOMPARE(liked.status, 200);
        QCOMPARE(liked.object(), (QJsonObject{{"liked", true}}));
        QCOMPARE(peer.listedPost(theirs)->value("liked"), QJsonValue(true));
        QCOMPARE(peer.listedPost(theirs)->value("likes_count").toInt(), before + 1);
        QCOMPARE(peer.call("GET", QStringLiteral("/news/%1").arg(theirs)).object().value("liked"), QJsonValue(true));
        const QList<QJsonObject> pulled = peer.listed(ServerContext::timestamp(later.addSecs(-60)));
        QCOMPARE(pulled.size(), 1);
        QCOMPARE(pulled.first().value("likes_count").toInt(), before + 1);

        // Another user sees the count, not the like.
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.listedPost(theirs)->value("liked"), QJsonValue(false));
        QCOMPARE(peer.listedPost(theirs)->value("likes_count").toInt(), before + 1);
        peer.signIn(managerEmail, managerPassword);

        const Reply unliked = peer.call("POST", QStringLiteral("/news/%1/like").arg(theirs));
        QCOMPARE(unliked.object(), (QJsonObject{{"liked", false}}));
        QCOMPARE(peer.listedPost(theirs)->value("likes_count").toInt(), before);
        QCOMPARE(peer.listedPost(theirs)->value("liked"), QJsonValue(false));
        QCOMPARE(peer.call("POST", QStringLiteral("/news/999/like")).status, 404);
    }
};

KELZA_TEST_MAIN(TestDevServerNews)
#include "tst_dev_server_news.moc"
