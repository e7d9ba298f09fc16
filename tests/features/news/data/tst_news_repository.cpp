/*
 * Runs NewsRepository against a real local database and a loopback HTTP server, and checks three
 * things after a call: what it returned, what the cache row holds and what waits in the queue of
 * pending operations. NewsFixture builds that setup anew for each test with post 12 cached.
 * Online, a test scripts a route before it makes the call; offline, create, update and delete are
 * queued, while likes and comments fail. The replay test hands the same database to a SyncService,
 * which sends the queue.
 */
#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "core/sync/sync_service.h"
#include "features/news/data/news_repository.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/fake_reachability.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/repository_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Post 12 as the cache holds it: an author, counters, dates and one comment.
const QByteArray cachedPost12 = R"({"id": 12, "id_utilisateur": 7, "contenu": "<p>Avant</p>", "statut": 1,
    "comments_count": 1, "likes_count": 5, "views_count": 40, "liked": false,
    "created_at": "2026-12-01T10:00:00Z", "updated_at": "2026-12-01T10:00:00Z",
    "author": {"id": 7, "nom": "Kouassi", "prenoms": "Aya", "avatar": null},
    "comments": [{"id": 1, "id_utilisateur": 3, "id_entre": 12, "contenu": "Bravo", "statut": 1,
                  "created_at": null, "user": null}], "_liked_local": false})";

// Carries neither comments nor _liked_local, so a post read from it has no comment list.
const QByteArray serverPost30 = R"({"id": 30, "id_utilisateur": 2, "contenu": "<p>Nouveau</p>", "statut": 1,
    "comments_count": 0, "likes_count": 0, "views_count": 0, "liked": false,
    "created_at": "2026-12-14T08:00:00Z", "updated_at": "2026-12-14T08:00:00Z",
    "author": {"id": 2, "nom": "Koné", "prenoms": "Ibrahim", "avatar": null}})";

// Belongs to post 12 through id_entre; the test on post 44 replaces that number in a copy.
const QByteArray newsComment = R"({"id": 9, "id_utilisateur": 2, "id_entre": 12, "contenu": "Merci",
    "statut": 1, "created_at": "2026-12-14T08:00:00Z", "user": {"id": 2, "nom": "Koné"}})";

// The repository over a store in a temporary folder and a client of the loopback server
// (or of a closed port), with post 12 cached.
struct NewsFixture : test::RepositoryFixture
{
    // The base is constructed before the members, so database, api and clock exist when the
    // repository takes them. With reachable false the client has no server to talk to.
    explicit NewsFixture(bool reachable = true)
        : RepositoryFixture(reachable)
        , repository(database, *api, &clock)
    {
        // Every test therefore starts with exactly one row, which is why the expected sizes of
        // all() below are 1, or 2 after a create.
        cache(cachedPost12);
    }

    // The row's key is the record's own id as text, so caching an altered post 12 overwrites the
    // first one. The id must be written as an integer, since as_int64 does not accept a real such
    // as 12.0.
    void cache(const QByteArray &record)
    {
        const boost::json::object object = json::parseJson(record).as_object();
        RepositoryFixture::cache(QStringLiteral("news"), QString::number(object.at("id").as_int64()), record);
    }

    // Gives the raw row, including one marked as deleted that all() no longer lists, or nothing
    // when the key is unknown.
    std::optional<CachedEntity> row(const QString &key) { return cached(QStringLiteral("news"), key); }

    // Dereferences without a check, so use it only for a post the test knows to be cached; ask
    // row() whether one is there.
    News cachedNews(qint64 id) { return *test::awaitTask(repository.findById(id)); }

    NewsRepository repository;
};

// Lets a data row name a call, so one test body can cover several methods of the repository.
enum class NewsCall { Detail, Create, Update, Delete, Comment, Like };

// Runs one call of the repository and gives only how it ended.
test::TaskOutcome<bool> runNewsCall(NewsRepository &repository, NewsCall call, qint64 id)
{
    // The lambda captures nothing on purpose: parameters are kept in the coroutine's frame, while
    // captures stay in the lambda object and would dangle if it went away first. The repository is
    // passed by reference and must outlive the task.
    auto run = [](NewsRepository &repo, NewsCall which, qint64 postId) -> QCoro::Task<bool> {
        // The results have different types and are dropped, because the callers look only at the
        // error. toggleLike already gives a bool, so it returns directly.
        switch (which) {
        case NewsCall::Detail:
            co_await repo.fetchDetail(postId);
            break;
        case NewsCall::Create:
            // Create has no post to name and ignores the id.
            co_await repo.create(QStringLiteral("<p>Texte</p>"));
            break;
        case NewsCall::Update:
            co_await repo.update(postId, QStringLiteral("<p>Texte</p>"));
            break;
        case NewsCall::Delete:
            co_await repo.deleteNews(postId);
            break;
        case NewsCall::Comment:
            co_await repo.addComment(postId, QStringLiteral("Texte"));
            break;
        case NewsCall::Like:
            co_return co_await repo.toggleLike(postId);
        }
        co_return true;
    };
    // runTask keeps an exception in the outcome, where a test can ask for its type.
    return test::runTask(run(repository, call, id));
}

} // namespace

// QTest::addColumn needs the enum as a metatype. The macro has to stand outside the anonymous
// namespace and before the first column of this type.
Q_DECLARE_METATYPE(NewsCall)

class TestNewsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this slot once, before the first test.
    void initTestCase() { test::prepareTestEnvironment(); }

    // The server's post may come under a "news" key or as the body itself, and both must give the
    // same result.
    void detailIsUnwrappedAndCached_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("wrapped") << QByteArray(R"({"news": )" + serverPost30 + "}");
        QTest::newRow("bare") << serverPost30;
    }
    void detailIsUnwrappedAndCached()
    {
        QFETCH(QByteArray, answer);
        NewsFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/news/30"), ScriptedResponse::json(200, answer));
        const News news = test::awaitTask(fixture.repository.fetchDetail(30));
        QCOMPARE(news.author->fullName(), QStringLiteral("Ibrahim Koné"));
        QCOMPARE(fixture.cachedNews(30), news);
        // The row is stamped with the time of the fixture's clock. Whole seconds are compared, so
        // a finer part lost in storage does not matter.
        QCOMPARE(fixture.row(QStringLiteral("30"))->updatedAt.toSecsSinceEpoch(),
                 fixture.clock.now().toSecsSinceEpoch());
    }

    // Reading a detail differs from the writing calls: errors of transport and of parsing reach
    // the caller as they are and are not turned into a Failure.
    void detailErrorsPassUnconverted()
    {
        NewsFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/news/30"),
                                ScriptedResponse::json(404, R"({"message": "Introuvable."})"));
        const auto missing = test::runTask(fixture.repository.fetchDetail(30));
        QVERIFY(missing.threw<http::TransportError>());
        QVERIFY(!missing.threw<Failure>());
        // Setting the same route again replaces its answer. This body lacks id_utilisateur, so the
        // reader throws and no row 30 may be left behind.
        fixture.server.setRoute("GET", QStringLiteral("/api/news/30"),
                                ScriptedResponse::json(200, R"({"id": 30, "contenu": "x"})"));
        QVERIFY(test::runTask(fixture.repository.fetchDetail(30)).threw<json::JsonTypeError>());
        QVERIFY(!fixture.row(QStringLiteral("30")));
    }

    // A post created offline is never asked of the server.
    void postNotSentYetIsNeverRequested_data()
    {
        QTest::addColumn<NewsCall>("call");
        QTest::newRow("detail") << NewsCall::Detail;
        QTest::newRow("update") << NewsCall::Update;
        QTest::newRow("delete") << NewsCall::Delete;
        QTest::newRow("comment") << NewsCall::Comment;
        QTest::newRow("like") << NewsCall::Like;
    }
    void postNotSentYetIsNeverRequested()
    {
        QFETCH(NewsCall, call);
        NewsFixture fixture;
        // An id below zero marks a post created offline, whose id is minus the clock's
        // milliseconds. The server is reachable here, so the refusal comes from the id and not
        // from the network.
        const auto outcome = runNewsCall(fixture.repository, call, -1765700000123);
        QCOMPARE(outcome.errorAs<Failure>()->message(), NewsRepository::notSentMessage);
        QVERIFY(fixture.server.requests().isEmpty());
        // The call is not queued for later either: it fails at once and leaves nothing to replay.
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }

    void onlineCreateSendsTheBodyAndCachesTheAnswer()
    {
        NewsFixture fixture;
        // The answer is wrapped here, so create has to unwrap it as the detail does.
        fixture.server.setRoute("POST", QStringLiteral("/api/news"),
                                ScriptedResponse::json(201, R"({"news": )" + serverPost30 + "}"));
        const News news = test::awaitTask(fixture.repository.create(QStringLiteral("<p>Nouveau</p>")));
        QCOMPARE(news.id, 30);
        QCOMPARE(news.idUtilisateur, 2);
        const auto sent = fixture.server.requestsTo(QStringLiteral("/api/news"));
        QCOMPARE(sent.size(), 1);
        // Only the text is sent. The author and the id come from the answer.
        QCOMPARE(sent.first().jsonBody(), json::parseJson(R"({"contenu": "<p>Nouveau</p>"})"));
        QCOMPARE(fixture.cachedNews(30), news);
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
        // Post 12 from the fixture and the new post 30.
        QCOMPARE(test::awaitTask(fixture.repository.all()).size(), 2);
    }

    // After an online update the server's answer replaces the cached post as a whole; it is not
    // merged with the old row.
    void onlineUpdateCachesTheServersPost()
    {
        NewsFixture fixture;
        QByteArray answer = cachedPost12;
        answer.replace("<p>Avant</p>", "<p>Après</p>");
        // Renaming the key gives an answer without comments while the rest stays valid, as unknown
        // keys are skipped.
        answer.replace(R"("comments": [)", R"("ignored": [)");
        fixture.server.setRoute("PUT", QStringLiteral("/api/news/12"), ScriptedResponse::json(200, answer));
        const News news = test::awaitTask(fixture.repository.update(12, QStringLiteral("<p>Après</p>")));
        QCOMPARE(news.contenu, QStringLiteral("<p>Après</p>"));
        QCOMPARE(fixture.server.requestsTo(QStringLiteral("/api/news/12")).first().jsonBody(),
                 json::parseJson(R"({"contenu": "<p>Après</p>"})"));
        QCOMPARE(fixture.cachedNews(12), news);
        // The comment list that was cached before the update is gone, because the answer had none.
        QVERIFY(!news.comments);
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }

    // Online the request is sent and nothing is queued; offline one operation waits. The post
    // disappears from the list in both cases.
    void deleteHidesThePostOnlineAndOffline_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("queued");
        QTest::newRow("online") << true << 0;
        QTest::newRow("offline") << false << 1;
    }
    void deleteHidesThePostOnlineAndOffline()
    {
        QFETCH(bool, reachable);
        QFETCH(int, queued);
        NewsFixture fixture(reachable);
        fixture.server.setRoute("DELETE", QStringLiteral("/api/news/12"), ScriptedResponse::empty(204));
        test::awaitTask(fixture.repository.deleteNews(12));
        // The row is kept and only marked, so the cache still knows the post while all() leaves it
        // out.
        QVERIFY(fixture.row(QStringLiteral("12"))->deletedLocally);
        QVERIFY(test::awaitTask(fixture.repository.all()).isEmpty());
        const QList<PendingOperation> operations = test::awaitTask(fixture.database.pendingOps());
        QCOMPARE(operations.size(), queued);
        if (reachable) {
            QCOMPARE(fixture.server.requestsTo(QStringLiteral("/api/news/12")).size(), 1);
            QVERIFY(fixture.server.requestsTo(QStringLiteral("/api/news/12")).first().body.isEmpty());
        } else {
            // The queued endpoint is /news/12, without the /api prefix seen in the server's
            // routes.
            QCOMPARE(operations.first().method, QStringLiteral("DELETE"));
            QCOMPARE(operations.first().operation, QStringLiteral("delete"));
            QCOMPARE(operations.first().endpoint, QStringLiteral("/news/12"));
            QCOMPARE(operations.first().localEntityId, QStringLiteral("12"));
            QVERIFY(!operations.first().payload);
        }
    }

    // The post gets two identities: a negative id inside the record, and a text key beginning with
    // local_ for its row and its queued operation. A lookup by the negative id as key is not what
    // this test relies on.
    void offlineCreateIsQueuedUnderALocalKeyAndListedAtOnce()
    {
        NewsFixture fixture(false);
        const News news = test::awaitTask(fixture.repository.create(QStringLiteral("<p>Hors ligne</p>")));
        QCOMPARE(news.id, -fixture.clock.now().toMSecsSinceEpoch());
        // No answer has named the author yet, so the user id is 0 and the author and dates have no
        // value.
        QCOMPARE(news.idUtilisateur, 0);
        QCOMPARE(news.statut, 1);
        QCOMPARE(news.commentsCount, 0);
        QCOMPARE(news.likesCount, 0);
        QVERIFY(!news.author && !news.createdAt);
        const QList<PendingOperation> queued = test::awaitTask(fixture.database.pendingOps());
        QCOMPARE(queued.size(), 1);
        const QString key = queued.first().localEntityId.value_or(QString());
        QVERIFY(key.startsWith(QStringLiteral("local_")));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/news"));
        QCOMPARE(queued.first().method, QStringLiteral("POST"));
        // Both sides are parsed before comparing, so spacing in the stored payload does not
        // matter.
        QCOMPARE(json::parseJson(queued.first().payload.value_or(QByteArray())),
                 json::parseJson(R"({"contenu": "<p>Hors ligne</p>"})"));
        QVERIFY(fixture.row(key));
        const QList<News> listed = test::awaitTask(fixture.repository.all());
        QCOMPARE(listed.size(), 2);
        // The new post comes ahead of post 12 in the list.
        QCOMPARE(listed.first(), news);
    }

    // The sync sends the post; the local copy gives way to the server's.
    void replayedCreateLeavesOnlyTheServersPost()
    {
        // The fixture's own client stays unreachable, which is what puts the create in the queue;
        // a second server and client then play the return of the connection.
        NewsFixture fixture(false);
        test::awaitTask(fixture.repository.create(QStringLiteral("<p>Nouveau</p>")));
        test::LoopbackServer server;
        server.setRoute("POST", QStringLiteral("/api/news"), ScriptedResponse::json(201, serverPost30));
        // The list already contains post 30, so the sync sees it twice, as the answer to the POST
        // and in the page, and must still leave a single row.
        server.setRoute("GET", QStringLiteral("/api/news"),
                        ScriptedResponse::json(200, R"({"data": [)" + cachedPost12 + ", " + serverPost30 + "]}"));
        auto api = test::loopbackApiClient(server);
        api->setAuthToken(QStringLiteral("jeton"));
        test::FakeReachability reachability;
        // Shares the fixture's database, which is how the service finds the queued operation and
        // the local copy.
        SyncService sync(fixture.database, *api, reachability, {NewsRepository::syncResource()}, &fixture.clock);
        test::awaitTask(sync.syncNow());
        // Requests are selected by path alone, so the POST of the queued post and the GET of the
        // list count together.
        QCOMPARE(server.requestsTo(QStringLiteral("/api/news")).size(), 2);
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
        QList<qint64> ids;
        for (const News &news : test::awaitTask(fixture.repository.all()))
            ids.append(news.id);
        // Order is not under test, so the ids are sorted. A leftover local copy would show as a
        // third, negative id.
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids, (QList<qint64>{12, 30}));
    }

    // The offline edit keeps what the cache knows of the post.
    void offlineUpdateKeepsAuthorCountersAndDates()
    {
        NewsFixture fixture(false);
        const News before = fixture.cachedNews(12);
        const News news = test::awaitTask(fixture.repository.update(12, QStringLiteral("<p>Après</p>")));
        // Only the text may differ from the cached post. The dates stay as well, so the edit does
        // not set updated_at by itself.
        News expected = before;
        expected.contenu = QStringLiteral("<p>Après</p>");
        QCOMPARE(news, expected);
        QCOMPARE(fixture.cachedNews(12), expected);
        const QList<PendingOperation> queued = test::awaitTask(fixture.database.pendingOps());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().localEntityId, QStringLiteral("12"));
        QCOMPARE(queued.first().method, QStringLiteral("PUT"));
        QCOMPARE(queued.first().operation, QStringLiteral("update"));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/news/12"));
        QCOMPARE(json::parseJson(queued.first().payload.value_or(QByteArray())),
                 json::parseJson(R"({"contenu": "<p>Après</p>"})"));
    }

    // With no cached row to start from, the copy has only the id and the new text; the user id is
    // 0 and statut takes its default of 1.
    void offlineUpdateOfAnUncachedPostBuildsItsCopy()
    {
        NewsFixture fixture(false);
        const News news = test::awaitTask(fixture.repository.update(40, QStringLiteral("x")));
        QCOMPARE(news.id, 40);
        QCOMPARE(news.idUtilisateur, 0);
        QCOMPARE(news.statut, 1);
        QCOMPARE(fixture.cachedNews(40), news);
    }

    // Refusals of the server become Failures, and the cache stays as it was.
    void refusalsBecomeFailuresWithTheCacheUnchanged_data()
    {
        // Each row pairs a call with the one route it must hit, since the refusal is scripted for
        // that method and path.
        QTest::addColumn<NewsCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("create") << NewsCall::Create << QByteArray("POST") << "/api/news";
        QTest::newRow("update") << NewsCall::Update << QByteArray("PUT") << "/api/news/12";
        QTest::newRow("delete") << NewsCall::Delete << QByteArray("DELETE") << "/api/news/12";
        QTest::newRow("comment") << NewsCall::Comment << QByteArray("POST") << "/api/news/12/comments";
        QTest::newRow("like") << NewsCall::Like << QByteArray("POST") << "/api/news/12/like";
    }
    void refusalsBecomeFailuresWithTheCacheUnchanged()
    {
        QFETCH(NewsCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        NewsFixture fixture;
        // Snapshot of the whole row, with its stamp and deletion mark, to compare after the
        // refusal.
        const CachedEntity before = *fixture.row(QStringLiteral("12"));
        fixture.server.setRoute(method, path, ScriptedResponse::json(403, R"({"message": "Réservé à son auteur."})"));
        const auto outcome = runNewsCall(fixture.repository, call, 12);
        // The Failure carries the message from the answer's body and the HTTP status, so the
        // reason can be shown to the user.
        QCOMPARE(outcome.errorAs<Failure>()->message(), QStringLiteral("Réservé à son auteur."));
        QCOMPARE(outcome.errorAs<Failure>()->statusCode(), 403);
        QCOMPARE(*fixture.row(QStringLiteral("12")), before);
        // Catches a create that left a local copy, which would give 2, and a delete that hid the
        // post, which would give 0.
        QCOMPARE(test::awaitTask(fixture.repository.all()).size(), 1);
        // A refusal is final: only an unreachable server leads to a queued operation.
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }

    // Likes and comments need the server: unreachable, they fail and change nothing.
    void likesAndCommentsFailWithoutTheServer_data()
    {
        QTest::addColumn<NewsCall>("call");
        QTest::newRow("comment") << NewsCall::Comment;
        QTest::newRow("like") << NewsCall::Like;
    }
    void likesAndCommentsFailWithoutTheServer()
    {
        QFETCH(NewsCall, call);
        NewsFixture fixture(false);
        const CachedEntity before = *fixture.row(QStringLiteral("12"));
        const auto outcome = runNewsCall(fixture.repository, call, 12);
        QVERIFY(outcome.threw<Failure>());
        // No answer arrived, so there is no status code; this tells the case apart from a refusal
        // such as the 403 above.
        QVERIFY(!outcome.errorAs<Failure>()->statusCode());
        QCOMPARE(*fixture.row(QStringLiteral("12")), before);
        // Unlike create, update and delete, these two calls are not kept for a later sync.
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }

    // Three starting counts times four answers make twelve rows. The new count is worked out from
    // the cached one and is kept between 0 and maxLikesCount.
    void likeAdjustsTheCachedPost_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QByteArray>("answer"); // empty: no body
        QTest::addColumn<bool>("state");
        QTest::addColumn<qint64>("countAfter");
        const qint64 top = NewsRepository::maxLikesCount;
        const QList<std::pair<const char *, qint64>> counts{{"zero", 0}, {"five", 5}, {"upper bound", top}};
        for (const auto &[name, count] : counts) {
            // Liked adds one up to the bound: 0 becomes 1, 5 becomes 6, and the upper bound stays
            // where it is.
            QTest::addRow("%s, liked", name)
                << count << QByteArray(R"({"liked": true})") << true << std::min(count + 1, top);
            // Unliked takes one off, not below zero: 5 becomes 4 and 0 stays 0.
            QTest::addRow("%s, unliked", name)
                << count << QByteArray(R"({"liked": false})") << false << std::max(count - 1, qint64(0));
            // An answer without a body reads as not liked, and the count goes down accordingly.
            QTest::addRow("%s, no body", name) << count << QByteArray() << false << std::max(count - 1, qint64(0));
            // Without the liked key the state is false too. The likes_count in the answer is not
            // used: from 5 the cache goes to 4, not to 8.
            QTest::addRow("%s, no key", name)
                << count << QByteArray(R"({"likes_count": 8})") << false << std::max(count - 1, qint64(0));
        }
    }
    void likeAdjustsTheCachedPost()
    {
        QFETCH(qint64, count);
        QFETCH(QByteArray, answer);
        QFETCH(bool, state);
        QFETCH(qint64, countAfter);
        NewsFixture fixture;
        News cached = fixture.cachedNews(12);
        cached.likesCount = count;
        // Both flags start opposite to the expected state, so a call that forgot to write one of
        // them would be noticed.
        cached.liked = !state;
        cached.likedLocal = !state;
        // Overwrites the fixture's post 12 under the same key, before the call reads it.
        fixture.cache(json::serializeJson(cached.toJson()));
        fixture.server.setRoute("POST", QStringLiteral("/api/news/12/like"),
                                answer.isEmpty() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, answer));

        QCOMPARE(test::awaitTask(fixture.repository.toggleLike(12)), state);
        const auto sent = fixture.server.requestsTo(QStringLiteral("/api/news/12/like"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().body.isEmpty());
        // Starts from the cached post and changes just three fields, so the comparison also proves
        // that text, author, dates and comments are untouched.
        News expected = cached;
        expected.likesCount = countAfter;
        expected.liked = state;
        expected.likedLocal = state;
        QCOMPARE(fixture.cachedNews(12), expected);
        QCOMPARE(fixture.row(QStringLiteral("12"))->updatedAt.toSecsSinceEpoch(),
                 fixture.clock.now().toSecsSinceEpoch());
    }

    // A missing key means false, but a key of the wrong kind is an error, as is a body that is not
    // an object.
    void likeAnswerThatIsNoBooleanChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("number") << QByteArray(R"({"liked": 1})");
        QTest::newRow("text") << QByteArray(R"({"liked": "true"})");
        QTest::newRow("list body") << QByteArray("[true]");
    }
    void likeAnswerThatIsNoBooleanChangesNothing()
    {
        QFETCH(QByteArray, answer);
        NewsFixture fixture;
        const CachedEntity before = *fixture.row(QStringLiteral("12"));
        fixture.server.setRoute("POST", QStringLiteral("/api/news/12/like"), ScriptedResponse::json(200, answer));
        QVERIFY(test::runTask(fixture.repository.toggleLike(12)).threw<json::JsonTypeError>());
        // The row is compared as a whole, stamp included, so not even a rewrite with equal content
        // but a new time passes.
        QCOMPARE(*fixture.row(QStringLiteral("12")), before);
    }

    // Without a cached row the answer is handed to the caller and no row is created, since a like
    // or a comment does not carry enough to build a post.
    void likeAndCommentOnAnUncachedPostOnlyAnswer()
    {
        NewsFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/news/44/like"),
                                ScriptedResponse::json(200, R"({"liked": true})"));
        QByteArray comment = newsComment;
        // The replacement works on the exact text of the constant; if its spacing changes, this
        // line silently does nothing and the check on idEntre below fails.
        comment.replace(R"("id_entre": 12)", R"("id_entre": 44)");
        fixture.server.setRoute("POST", QStringLiteral("/api/news/44/comments"), ScriptedResponse::json(201, comment));
        QVERIFY(test::awaitTask(fixture.repository.toggleLike(44)));
        QCOMPARE(test::awaitTask(fixture.repository.addComment(44, QStringLiteral("Merci"))).idEntre, 44);
        QVERIFY(!fixture.row(QStringLiteral("44")));
        QCOMPARE(test::awaitTask(fixture.repository.all()).size(), 1);
    }

    // The count goes up by one whether or not the comments are cached.
    void commentRaisesTheCachedCountAndKeepsTheList_data()
    {
        QTest::addColumn<bool>("withList");
        QTest::newRow("cached with its comments") << true;
        QTest::newRow("cached without comments") << false;
    }
    void commentRaisesTheCachedCountAndKeepsTheList()
    {
        QFETCH(bool, withList);
        NewsFixture fixture;
        News cached = fixture.cachedNews(12);
        if (!withList) {
            // Drops the list but leaves commentsCount at 1, a post whose comments were not given.
            cached.comments.reset();
            fixture.cache(json::serializeJson(cached.toJson()));
        }
        fixture.server.setRoute("POST", QStringLiteral("/api/news/12/comments"),
                                ScriptedResponse::json(201, newsComment));
        const NewsComment comment = test::awaitTask(fixture.repository.addComment(12, QStringLiteral("Merci")));
        QCOMPARE(comment, NewsComment::fromJson(json::parseJson(newsComment).as_object()));
        QCOMPARE(fixture.server.requestsTo(QStringLiteral("/api/news/12/comments")).first().jsonBody(),
                 json::parseJson(R"({"contenu": "Merci"})"));
        // Only the count changes, from 1 to 2. The new comment is not appended to a cached list,
        // and no list is started where there was none, so the count and the list's length can
        // differ.
        News expected = cached;
        expected.commentsCount = cached.commentsCount + 1;
        QCOMPARE(fixture.cachedNews(12), expected);
    }

    // The answer is the comment itself: a wrapped one is no comment.
    void commentAnswerIsNotUnwrapped()
    {
        NewsFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/news/12/comments"),
                                ScriptedResponse::json(201, R"({"comment": )" + newsComment + "}"));
        // The wrapper has no id of its own, so the comment reader throws, and the cached count
        // stays at 1.
        QVERIFY(test::runTask(fixture.repository.addComment(12, QStringLiteral("Merci"))).threw<json::JsonTypeError>());
        QCOMPARE(fixture.cachedNews(12).commentsCount, 1);
    }

    // Answers for one post arriving together are each applied to what the previous wrote.
    void answersArrivingTogetherAreAllCounted()
    {
        NewsFixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/news/12/like"),
                                ScriptedResponse::json(200, R"({"liked": true})"));
        fixture.server.setRoute("POST", QStringLiteral("/api/news/12/comments"),
                                ScriptedResponse::json(201, newsComment));
        // A QCoro::Task starts running when it is called, so all four calls are under way before
        // the first co_await. Awaiting each one keeps any of them from outliving the test.
        auto together = [](NewsRepository &repository) -> QCoro::Task<int> {
            auto firstLike = repository.toggleLike(12);
            auto secondLike = repository.toggleLike(12);
            auto firstComment = repository.addComment(12, QStringLiteral("a"));
            auto secondComment = repository.addComment(12, QStringLiteral("b"));
            co_await firstLike;
            co_await secondLike;
            co_await firstComment;
            co_await secondComment;
            co_return 4;
        };
        // The 4 only shows that the coroutine reached its end.
        QCOMPARE(test::awaitTask(together(fixture.repository)), 4);
        const News news = fixture.cachedNews(12);
        // From 5, two answers of "liked" give 7, and from 1, two comments give 3. If two calls
        // read the same old row and both wrote, one step would be lost and the result would be 6
        // or 2.
        QCOMPARE(news.likesCount, 7);
        QCOMPARE(news.commentsCount, 3);
        QVERIFY(news.liked && news.likedLocal);
    }

    // Pins the description of posts that SyncService works from: the row type, the list's path and
    // the names of the id and date keys.
    void resourceIsTheNewsList()
    {
        const SyncableResource resource = NewsRepository::syncResource();
        QCOMPARE(resource.entityType, QStringLiteral("news"));
        QCOMPARE(resource.endpoint, QStringLiteral("/news"));
        QCOMPARE(resource.idKey, QStringLiteral("id"));
        QCOMPARE(resource.updatedAtKey, QStringLiteral("updated_at"));
        QVERIFY(!resource.onNewItems);
        // parsePage takes the entries out of the "data" array; the two objects here hold just an
        // id, so a page is not checked as full posts at this step.
        QCOMPARE(resource.parsePage(json::parseJson(R"({"data": [{"id": 1}, {"id": 2}]})").as_object()).size(), 2);
    }
};

KELZA_TEST_MAIN(TestNewsRepository)
#include "tst_news_repository.moc"
