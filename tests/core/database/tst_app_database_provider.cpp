/*
 * Checks that one container hands out a single shared database and closes it when the container
 * goes, and that a stream provider built on that database passes on cache changes. The second test
 * replaces the database provider with a store in a temporary folder, listens through the container
 * and records the size of each list it gets.
 */
#include "core/database/app_database_provider.h"
#include "database_fixture.h"
#include "platform/providers/provider_container.h"
#include "platform/providers/stream_provider.h"
#include "platform/storage/database_error.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const StreamProvider<QList<CachedEntity>> cachedTeamsProvider{
    autoDispose, [](Ref &ref) { return ref.watch(appDatabaseProvider)->watchAllOfType("team"); }};

} // namespace

class TestAppDatabaseProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void oneDatabaseClosedWithTheContainer()
    {
        // Declared outside the block so that this pointer keeps the object alive after the
        // container is gone: the error below then comes from a closed database, not a destroyed
        // one.
        std::shared_ptr<AppDatabase> database;
        {
            ProviderContainer container;
            database = container.read(appDatabaseProvider);
            QCOMPARE(container.read(appDatabaseProvider), database);
        }
        // Closed before anything opened the file in the documents folder.
        QVERIFY(runTask(database->pendingOps()).threw<DatabaseError>());
    }

    void streamProviderFollowsTheCache()
    {
        TemporaryFolder folder;
        const QString path = folder.filePath("kelza_local.sqlite");
        auto database = std::make_shared<AppDatabase>([path] { return path; });
        ProviderContainer container;
        // The override has to be in place before listen(), because cachedTeamsProvider finds its
        // database through appDatabaseProvider.
        container.overrideWith(appDatabaseProvider, Provider<std::shared_ptr<AppDatabase>>::fromValue(database));

        QList<int> sizes;
        const auto subscription =
            container.listen(cachedTeamsProvider, [&sizes](const AsyncValue<QList<CachedEntity>> &teams) {
                // States without a value, such as loading, are skipped, so sizes holds list sizes
                // alone.
                if (teams.hasValue()) {
                    sizes << int(teams.valueOrNull()->size());
                }
            });
        // Waiting for the empty list before writing keeps the two deliveries apart; otherwise the
        // first list could already hold the row.
        QTRY_COMPARE(sizes, QList<int>{0});
        awaitTask(database->upsertEntity("team", "1", "{}", noon));
        QTRY_COMPARE(sizes, QList<int>({0, 1}));
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppDatabaseProvider)
#include "tst_app_database_provider.moc"
