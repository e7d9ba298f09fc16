/*
 * Checks that the sync service knows every resource of the table below whichever provider is read
 * first. Each data row builds a new container over a loopback server and in-memory stores, reads
 * one provider, then reads the sync service and inspects the resources registered in it. The order
 * matters: the overrides and the resource declarations are put in the container before the first
 * read. Route names, entity types and endpoints are compared with the table, so a renamed route or
 * a forgotten declaration fails with the value concerned in the message.
 */
#include "app/sync_resources.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_service.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/fields/application/fields_providers.h"
#include "features/matches/application/matches_providers.h"
#include "features/news/application/news_providers.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/teams/application/teams_providers.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/storage_providers.h"
#include "router/route_lists.h"
#include "support/container_fixture.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// The list screen of each feature of the route table whose records are cached, with the
// resource its repository declares. A feature that caches its list adds its row here.
struct CachedFeature
{
    // Looked up in declaredRoutePaths(), so it has to be spelt exactly as the route table has it.
    QString listRoute;
    // The key by which the test finds the registered resource; position in the service's list does
    // not matter.
    QString entityType;
    // Compared with the registered endpoint. It can differ from the route: the list at
    // "/messaging" is fetched from "/conversations", and the one at "/" from "/news".
    QString endpoint;
};

const QList<CachedFeature> cachedFeatures{
    {QStringLiteral("/teams"), QStringLiteral("team"), QStringLiteral("/teams")},
    {QStringLiteral("/matches"), QStringLiteral("match"), QStringLiteral("/matches")},
    {QStringLiteral("/notifications"), QStringLiteral("notification"), QStringLiteral("/notifications")},
    {QStringLiteral("/messaging"), QStringLiteral("conversation"), QStringLiteral("/conversations")},
    {QStringLiteral("/competitions"), QStringLiteral("competition"), QStringLiteral("/competitions")},
    {QStringLiteral("/fields"), QStringLiteral("field"), QStringLiteral("/fields")},
    {QStringLiteral("/activities"), QStringLiteral("activity"), QStringLiteral("/activities")},
    {QStringLiteral("/"), QStringLiteral("news"), QStringLiteral("/news")},
};

// The application's container over the test's server and files.
struct AppContainer : test::ContainerFixture
{
    AppContainer()
    {
        // Both stores are declared below, yet they already exist here, because default member
        // initialisers run before the constructor's body.
        container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(credentials));
        container.overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));
        // The client signs its requests with the test's credentials.
        container.overrideWith(apiClientProvider, test::loopbackApiClient(server, credentials));
        // Done in the constructor so that the declarations are in place before a test reads its
        // first provider.
        provideDeclaredSyncResources(container);
    }

    // Shared between the credential store provider and the API client, so both see the same
    // credentials.
    std::shared_ptr<test::InMemoryCredentialStore> credentials = std::make_shared<test::InMemoryCredentialStore>();
    std::shared_ptr<test::InMemoryPreferencesStore> preferences = std::make_shared<test::InMemoryPreferencesStore>();
};

} // namespace

class TstSyncResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void everyCachedFeatureOfTheRouteTableIsPulledWhateverIsReadFirst_data()
    {
        // The value picks a branch in the test function. "sync service" matches none of them, so
        // in that row the read of the service itself is the first one.
        QTest::addColumn<QString>("readFirst");
        QTest::newRow("sync service (the shell)") << "sync service";
        QTest::newRow("sync status (the banner)") << "sync status";
        QTest::newRow("notifications repository") << "notifications repository";
        QTest::newRow("unread count (the badge)") << "unread count";
        QTest::newRow("notifications list") << "notifications list";
        QTest::newRow("teams list") << "teams list";
        QTest::newRow("matches repository (the live console)") << "matches repository";
        QTest::newRow("competitions list (the pickers)") << "competitions list";
        QTest::newRow("fields list (the venue choice)") << "fields list";
        QTest::newRow("news feed (the home page)") << "news feed";
    }

    void everyCachedFeatureOfTheRouteTableIsPulledWhateverIsReadFirst()
    {
        QFETCH(QString, readFirst);
        AppContainer app;
        ProviderContainer &container = app.container;
        // Holds the subscription beyond the branch that creates it; it stays empty in the rows
        // that do not listen to the count.
        std::optional<ProviderSubscription<AsyncValue<int>>> unread;
        if (readFirst == u"sync status") {
            container.read(syncStatusProvider);
        } else if (readFirst == u"notifications repository") {
            container.read(notificationsRepositoryProvider);
        } else if (readFirst == u"unread count") {
            // Listening to the count sends a request, so the server is given its answer before the
            // listener is added.
            app.server.setRoute("GET", QStringLiteral("/api/notifications/unread-count"),
                                test::ScriptedResponse::json(200, R"({"count":2})"));
            unread = container.listen(unreadNotificationsCountProvider, [](const AsyncValue<int> &) {});
        } else if (readFirst == u"notifications list") {
            container.read(notificationsListProvider);
        } else if (readFirst == u"teams list") {
            container.read(teamsListProvider);
        } else if (readFirst == u"matches repository") {
            container.read(matchesRepositoryProvider);
        } else if (readFirst == u"competitions list") {
            container.read(competitionsListProvider);
        } else if (readFirst == u"fields list") {
            container.read(fieldsListProvider);
        } else if (readFirst == u"news feed") {
            container.read(newsFeedProvider);
        }

        // Read after the chosen provider, so a registration that depended on the service being
        // read first would show up as a missing resource.
        const std::shared_ptr<SyncService> sync = container.read(syncServiceProvider);
        // Reading the service must not start it.
        QVERIFY(!sync->isRunning());
        const QStringList paths = declaredRoutePaths();
        for (const CachedFeature &feature : cachedFeatures) {
            QVERIFY2(paths.contains(feature.listRoute), qPrintable(feature.listRoute));
            const auto registered =
                std::find_if(sync->resources().begin(), sync->resources().end(), [&](const SyncableResource &resource) {
                    // A type that nobody registered leaves the iterator at the end, and the check
                    // below then fails with the name of the type.
                    return resource.entityType == feature.entityType;
                });
            QVERIFY2(registered != sync->resources().end(), qPrintable(feature.entityType));
            QCOMPARE(registered->endpoint, feature.endpoint);
            // The sync banner names a resource whose pull failed.
            QVERIFY2(!registered->label.isEmpty(), qPrintable(feature.entityType));
        }
        // The loop above proves that no row of the table is missing; equal counts also rule out a
        // resource registered twice or one that was not declared.
        QCOMPARE(sync->resources().size(), declaredSyncResources().size());
        if (unread) // its request ends before the client goes
            QTRY_VERIFY(unread->read().hasValue());
    }
};

KELZA_TEST_MAIN(TstSyncResources)
#include "tst_sync_resources.moc"
