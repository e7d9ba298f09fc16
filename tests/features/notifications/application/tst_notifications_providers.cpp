/*
 * Runs the notification providers in a real container against a loopback server, following one
 * pull from the sync service to the list and to the stored last-notified id. Routes and overrides
 * are set before the first provider is read, because the sync service takes its resources from the
 * overridden declarations. The unread count comes from its own endpoint and needs no sync.
 */
#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "core/sync/syncable_resource.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/notifications/data/notifications_repository.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/sleeper_provider.h"
#include "support/container_fixture.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace { } // namespace

class TestNotificationsProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void declaredResourcePullsIntoTheListAndTheHook()
    {
        test::ContainerFixture f;
        // The count is 3 while the list below holds one item, so a count taken from the length of
        // the list would fail.
        f.server.setRoute("GET", QStringLiteral("/api/notifications/unread-count"),
                          ScriptedResponse::json(200, R"({"count":3})"));
        // The null updated_at also checks that an item without a date is still accepted.
        f.server.setRoute("GET", QStringLiteral("/api/notifications"),
                          ScriptedResponse::json(200, R"({"data":[{"id":8,"titre":"t","updated_at":null}]})"));
        auto preferences = std::make_shared<test::InMemoryPreferencesStore>();
        ProviderContainer &container = f.container;
        // Declares this resource alone, which is why exactly one is expected below.
        container.overrideWith(syncResourceDeclarationsProvider,
                               QList<SyncResourceDeclaration>{notificationsSyncResource});
        // The pointer is converted to the interface type for the provider, while the test keeps
        // the concrete store to read it afterwards.
        container.overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));

        // The callback is empty because the test polls the returned subscription instead.
        auto count = container.listen(unreadNotificationsCountProvider, [](const AsyncValue<int> &) {});
        const std::shared_ptr<SyncService> sync = container.read(syncServiceProvider);
        QCOMPARE(sync->resources().size(), 1);
        const SyncableResource &resource = sync->resources().first();
        QCOMPARE(resource.entityType, QStringLiteral("notification"));
        // Has no /api prefix, although the server route above includes it; the prefix is added
        // when the request is made.
        QCOMPARE(resource.endpoint, QStringLiteral("/notifications"));
        QCOMPARE(resource.idKey, QStringLiteral("id"));
        QCOMPARE(resource.updatedAtKey, QStringLiteral("updated_at"));
        QVERIFY(resource.onNewItems);
        QTRY_VERIFY(count.read().hasValue());
        QCOMPARE(count.read().value(), 3);

        // The pull hands its items to the hook: the first run stores the highest id.
        test::awaitTask(sync->syncNow());
        // Polled, since the hook may write after the sync task ends. The id is stored as text.
        QTRY_COMPARE(preferences->value(NotificationsRepository::lastNotifiedKey), QStringLiteral("8"));
        // Listened to only after the sync, so the pulled item is expected in its data.
        auto list = container.listen(notificationsListProvider, [](const AsyncValue<QList<AppNotification>> &) {});
        QTRY_VERIFY(list.read().hasValue());
        QCOMPARE(list.read().value().size(), 1);
        QCOMPARE(list.read().value().first().id, 8);
    }
};

KELZA_TEST_GUILESS_MAIN(TestNotificationsProviders)
#include "tst_notifications_providers.moc"
