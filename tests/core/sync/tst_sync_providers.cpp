#include "core/database/app_database_provider.h"
#include "core/database/database_fixture.h"
#include "core/network/api_client_provider.h"
#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "core/sync/syncable_resource.h"
#include "platform/providers/provider_container.h"
#include "platform/system/reachability_monitor_provider.h"
#include "support/fake_reachability.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>

using namespace kelza;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;

namespace {

// Two feature repositories, each declaring its resource next to its provider.
struct FakeRepository
{
    QString entityType;
    QString endpoint;
};

const Provider<std::shared_ptr<FakeRepository>> teamsRepository{[](Ref &) {
    return std::make_shared<FakeRepository>(FakeRepository{"team", "/teams"});
}};
const Provider<std::shared_ptr<FakeRepository>> matchesRepository{[](Ref &) {
    return std::make_shared<FakeRepository>(FakeRepository{"match", "/matches"});
}};

SyncableResource resourceOf(const FakeRepository &repository)
{
    return SyncableResource{repository.entityType, repository.endpoint};
}

const SyncResourceDeclaration teamsResource = [](Ref &ref) { return resourceOf(*ref.watch(teamsRepository)); };
const SyncResourceDeclaration matchesResource = [](Ref &ref) { return resourceOf(*ref.watch(matchesRepository)); };

QStringList entityTypesOf(const QList<SyncableResource> &resources)
{
    QStringList types;
    for (const SyncableResource &resource : resources)
        types.append(resource.entityType);
    return types;
}

// A container whose store, client and reachability are the test's.
struct SyncProvidersFixture
{
    SyncProvidersFixture()
        : database(std::make_shared<AppDatabase>([path = files.path()] { return path; }))
        , api(test::loopbackApiClient(server))
        , reachability(std::make_shared<test::FakeReachability>())
        , container(std::make_unique<ProviderContainer>())
    {
        container->overrideWith(appDatabaseProvider, Provider<std::shared_ptr<AppDatabase>>::fromValue(database));
        container->overrideWith(apiClientProvider, Provider<std::shared_ptr<ApiClient>>::fromValue(api));
        container->overrideWith(reachabilityMonitorProvider,
                                Provider<std::shared_ptr<ReachabilityMonitor>>::fromValue(reachability));
        server.setRoute("GET", "/api/teams", ScriptedResponse::json(200, R"({"data":[]})"));
    }

    LoopbackServer server;
    test::DatabaseFixture files;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<test::FakeReachability> reachability;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

class TstSyncProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void statusHasNoValueUntilTheFirstIsPublished()
    {
        SyncProvidersFixture f;
        QList<SyncStatus> seen;
        const auto subscription = f.container->listen(syncStatusProvider, [&](const AsyncValue<SyncStatus> &status) {
            if (status.hasValue())
                seen.append(status.value());
        });
        QVERIFY(!subscription.read().hasValue());

        const std::shared_ptr<SyncService> service = f.container->read(syncServiceProvider);
        service->registerResource(SyncableResource{"team", "/teams"});
        test::awaitTask(service->syncNow());

        QCOMPARE(seen, (QList<SyncStatus>{SyncStatus::syncing, SyncStatus::idle}));
        QCOMPARE(f.container->read(syncServiceProvider), service);
    }

    void declaredResourcesArePulledInDeclarationOrder_data()
    {
        QTest::addColumn<QString>("readFirst");
        QTest::newRow("sync service") << "sync service";
        QTest::newRow("status") << "status";
        QTest::newRow("repository declared last") << "matches";
        QTest::newRow("repository declared first") << "teams";
    }

    void declaredResourcesArePulledInDeclarationOrder()
    {
        QFETCH(QString, readFirst);
        SyncProvidersFixture f;
        f.server.setRoute("GET", "/api/matches", ScriptedResponse::json(200, R"({"data":[]})"));
        f.container->overrideWith(syncResourceDeclarationsProvider,
                                  QList<SyncResourceDeclaration>{teamsResource, matchesResource});

        if (readFirst == u"status")
            f.container->read(syncStatusProvider);
        else if (readFirst == u"matches")
            f.container->read(matchesRepository);
        else if (readFirst == u"teams")
            f.container->read(teamsRepository);
        const std::shared_ptr<SyncService> service = f.container->read(syncServiceProvider);

        QCOMPARE(entityTypesOf(service->resources()), (QStringList{"team", "match"}));
        QCOMPARE(service->resources().at(1).endpoint, QStringLiteral("/matches"));
        test::awaitTask(service->syncNow());
        QCOMPARE(f.server.requests().size(), 2);
        QCOMPARE(f.server.requests().at(0).path, QStringLiteral("/api/teams"));
        QCOMPARE(f.server.requests().at(1).path, QStringLiteral("/api/matches"));
    }

    void withoutDeclarationsNothingIsPulled()
    {
        SyncProvidersFixture f;
        const std::shared_ptr<SyncService> service = f.container->read(syncServiceProvider);
        QVERIFY(service->resources().isEmpty());
        test::awaitTask(service->syncNow());
        QVERIFY(f.server.requests().isEmpty());
    }

    void disposedContainerStopsTheService()
    {
        SyncProvidersFixture f;
        const std::shared_ptr<SyncService> service = f.container->read(syncServiceProvider);
        QList<SyncStatus> seen;
        const Subscription watching = service->statusStream().listen([&](const SyncStatus &s) { seen.append(s); });

        f.container.reset();
        f.reachability->report({ConnectionKind::Wifi});
        QCoreApplication::processEvents();

        QVERIFY(!service->isRunning());
        QVERIFY(seen.isEmpty());
        QVERIFY(f.server.requests().isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TstSyncProviders)
#include "tst_sync_providers.moc"
