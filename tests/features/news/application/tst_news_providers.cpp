#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/news/application/news_providers.h"
#include "features/news/data/news_repository.h"
#include "platform/providers/provider_container.h"
#include "platform/system/reachability_monitor_provider.h"
#include "support/fake_reachability.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// A container whose store lives in a temporary folder and whose client talks to the
// loopback server.
struct NewsProvidersFixture
{
    NewsProvidersFixture()
    {
        container.overrideWith(reachabilityMonitorProvider,
                               std::shared_ptr<ReachabilityMonitor>(std::make_shared<test::FakeReachability>()));
        container.overrideWith(
            appDatabaseProvider,
            std::make_shared<AppDatabase>([path = folder.filePath(QStringLiteral("db.sqlite"))] { return path; }));
        container.overrideWith(apiClientProvider, test::loopbackApiClient(server));
    }

    test::TemporaryFolder folder;
    test::LoopbackServer server;
    ProviderContainer container;
};

} // namespace

class TestNewsProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The feed is the cache: it never asks the server, and follows every write.
    void feedListsTheCacheOnly()
    {
        NewsProvidersFixture fixture;
        auto feed = fixture.container.listen(newsFeedProvider, [](const AsyncValue<QList<News>> &) {});
        QTRY_VERIFY(feed.read().hasValue());
        QVERIFY(feed.read().value().isEmpty());

        fixture.server.setRoute(
            "GET", QStringLiteral("/api/news/5"),
            ScriptedResponse::json(200, R"({"id": 5, "id_utilisateur": 2, "contenu": "<p>A</p>"})"));
        auto detail = fixture.container.listen(newsDetailProvider(5), [](const AsyncValue<News> &) {});
        QTRY_VERIFY(detail.read().hasValue());
        QCOMPARE(detail.read().value().contenu, QStringLiteral("<p>A</p>"));
        QTRY_COMPARE(feed.read().value().size(), 1);
        QCOMPARE(feed.read().value().first().id, 5);

        const std::shared_ptr<NewsRepository> repository = fixture.container.read(newsRepositoryProvider);
        fixture.server.setRoute("DELETE", QStringLiteral("/api/news/5"), ScriptedResponse::empty(204));
        test::awaitTask(repository->deleteNews(5));
        QTRY_VERIFY(feed.read().value().isEmpty());
        QCOMPARE(fixture.server.requestsTo(QStringLiteral("/api/news")).size(), 0);
    }

    void detailFailureReachesItsListener()
    {
        NewsProvidersFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/news/5"),
                                ScriptedResponse::json(404, R"({"message": "Publication introuvable."})"));
        auto detail = fixture.container.listen(newsDetailProvider(5), [](const AsyncValue<News> &) {});
        QTRY_VERIFY(detail.read().hasError());
        auto unsent = fixture.container.listen(newsDetailProvider(-5), [](const AsyncValue<News> &) {});
        QTRY_VERIFY(unsent.read().hasError());
        QCOMPARE(fixture.server.requests().size(), 1);
    }
};

KELZA_TEST_GUILESS_MAIN(TestNewsProviders)
#include "tst_news_providers.moc"
