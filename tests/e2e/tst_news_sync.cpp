#include "client_session.h"

#include "core/sync/sync_service.h"
#include "features/news/application/news_providers.h"
#include "features/news/data/news_repository.h"
#include "support/reply_wait.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString offlinePost = QStringLiteral("<p>Entraînement <strong>annulé</strong> ce soir.</p>");

// A request of another user, outside the client: sign-in, then one call with that token.
class OtherUser
{
public:
    OtherUser(ClientSession &session, const QString &email, const QString &password)
        : m_base(session.apiBaseUrl())
    {
        m_network.setProxy(QNetworkProxy::NoProxy);
        m_token = send("POST", QStringLiteral("/auth/login"),
                       QJsonObject{{QStringLiteral("EmailOuTelephone"), email}, {QStringLiteral("pass"), password}})
                      .value(QStringLiteral("token"))
                      .toString();
    }

    QJsonObject send(const QByteArray &method, const QString &apiPath, const QJsonObject &body = {})
    {
        QNetworkRequest request(QUrl(m_base + apiPath));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Content-Type", "application/json");
        if (!m_token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
        QNetworkReply *reply = m_network.sendCustomRequest(
            request, method, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
        if (!test::awaitFinished(reply, networkTimeout))
            reply->abort();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

private:
    QString m_base;
    QString m_token;
    QNetworkAccessManager m_network;
};

QList<QJsonObject> serverPostsHolding(ClientSession &session, const QString &text)
{
    QList<QJsonObject> posts;
    for (const QJsonObject &post : session.server().store().all(NewsRepository::entityTypeName)) {
        if (post.value(QStringLiteral("contenu")).toString() == text)
            posts.append(post);
    }
    return posts;
}

QList<News> cachedPostsHolding(NewsRepository &repository, const QString &text)
{
    QList<News> posts;
    for (const News &news : test::awaitTask(repository.all())) {
        if (news.contenu == text)
            posts.append(news);
    }
    return posts;
}

} // namespace

class TestNewsSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The demo manager publishes while the server is stopped; the post reaches the server
    // once it is back, and another user's like reaches the cache with the next pull.
    void postWrittenOfflineIsSentOnceAndLikesArePulled()
    {
        ClientSession session({newsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QTRY_COMPARE_WITH_TIMEOUT(session.endedSyncRuns(), 1, networkTimeout);
        const std::shared_ptr<NewsRepository> repository = session.container().read(newsRepositoryProvider);
        auto feed = session.container().listen(newsFeedProvider, [](const AsyncValue<QList<News>> &) {});
        // The demo posts, his unpublished one included.
        QTRY_VERIFY_WITH_TIMEOUT(feed.read().hasValue() && feed.read().value().size() == 8, networkTimeout);

        session.server().goOffline();
        session.reachability().report({ConnectionKind::None});
        const News optimistic = test::awaitTask(repository->create(offlinePost));
        QVERIFY(optimistic.id < 0);
        QCOMPARE(test::awaitTask(session.database().pendingOps()).size(), 1);
        QTRY_COMPARE(feed.read().value().size(), 9);
        QCOMPARE(feed.read().value().first().contenu, offlinePost);
        QVERIFY(serverPostsHolding(session, offlinePost).isEmpty());

        QVERIFY(session.server().goOnline());
        session.reachability().report({ConnectionKind::Ethernet});
        QTRY_COMPARE_WITH_TIMEOUT(serverPostsHolding(session, offlinePost).size(), 1, networkTimeout);
        const std::shared_ptr<SyncService> sync = session.container().read(syncServiceProvider);
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning(), networkTimeout);
        QCOMPARE(session.syncStatuses().last(), SyncStatus::idle);
        QVERIFY(test::awaitTask(session.database().pendingOps()).isEmpty());
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /news")), 1);
        const qint64 serverId =
            serverPostsHolding(session, offlinePost).first().value(QStringLiteral("id")).toInteger();
        QList<News> cached = cachedPostsHolding(*repository, offlinePost);
        QCOMPARE(cached.size(), 1);
        QCOMPARE(cached.first().id, serverId);
        QCOMPARE(cached.first().author->fullName(), QStringLiteral("Ibrahim Koné"));
        QCOMPARE(cached.first().likesCount, 0);

        OtherUser admin(session, adminEmail, adminPassword);
        QCOMPARE(admin.send("POST", QStringLiteral("/news/%1/like").arg(serverId)),
                 (QJsonObject{{QStringLiteral("liked"), true}}));
        test::awaitTask(sync->syncNow());
        cached = cachedPostsHolding(*repository, offlinePost);
        QCOMPARE(cached.size(), 1);
        QCOMPARE(cached.first().likesCount, 1);
        QVERIFY(!cached.first().isLiked());
        QTRY_COMPARE(feed.read().value().first().likesCount, 1);
        QCOMPARE(feed.read().value().size(), 9);
    }
};

KELZA_TEST_MAIN(TestNewsSync)
#include "tst_news_sync.moc"
