#include "core/database/app_database.h"
#include "core/database/database_fixture.h"
#include "features/auth/data/auth_repository.h"
#include "features/profile_settings/application/local_data_cleaner.h"
#include "platform/media/network_image_loader.h"
#include "support/in_memory_preferences_store.h"
#include "support/pending_work.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kTeam = QStringLiteral("team");

struct CleanerFixture
{
    PendingWorkDrain drain;
    DatabaseFixture files;
    std::shared_ptr<AppDatabase> database{&files.database(), [](AppDatabase *) {}};
    std::shared_ptr<InMemoryPreferencesStore> preferences = std::make_shared<InMemoryPreferencesStore>();
    int syncs = 0;
    LocalDataCleaner cleaner{preferences, database, std::make_shared<media::NetworkImageLoader>(), [this] { ++syncs; }};

    // A cached team with its watermark, a write waiting in the outbox and three preferences.
    void fill()
    {
        awaitTask(database->upsertEntity(kTeam, QStringLiteral("5"), R"({"id":5,"nom":"Étoile"})",
                                         QDateTime::currentDateTimeUtc()));
        awaitTask(database->setLastSyncedAt(kTeam, QDateTime::currentDateTimeUtc()));
        awaitTask(database->enqueueOperation(QStringLiteral("/teams"), kTeam, QStringLiteral("local_1"),
                                             QStringLiteral("POST"), QStringLiteral("create"),
                                             QByteArray(R"({"nom":"B"})")));
        preferences->setValue(AuthRepository::userKey, QStringLiteral(R"({"id":2})"));
        preferences->setValue(QStringLiteral("messages_last_notified_id"), QStringLiteral("12"));
        preferences->setValue(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    }
};

} // namespace

class TestLocalDataCleaner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    // The session and the writes not yet sent survive; the cached records and their
    // watermarks go, so the sync that follows pulls everything from the start.
    void keepsTheSessionAndTheOutbox()
    {
        CleanerFixture f;
        f.fill();
        awaitTask(f.cleaner.clear());
        QCOMPARE(f.preferences->keys(), QStringList{AuthRepository::userKey});
        QVERIFY(!awaitTask(f.database->findOne(kTeam, QStringLiteral("5"))).has_value());
        QVERIFY(!awaitTask(f.database->lastSyncedAt(kTeam)).has_value());
        QCOMPARE(awaitTask(f.database->pendingOps()).size(), 1);
        QCOMPARE(f.syncs, 1);
    }

    // A store that cannot be cleared is a failure, not a success: the records stay and no
    // sync starts.
    void aStoreThatCannotBeClearedFails()
    {
        CleanerFixture f;
        f.fill();
        QVERIFY(RawFile(f.files.path()).exec(QStringLiteral("DROP TABLE cached_entities")));
        const TaskOutcome<void> outcome = runTask(f.cleaner.clear());
        QVERIFY(outcome.error);
        QCOMPARE(f.syncs, 0);
        QVERIFY(awaitTask(f.database->lastSyncedAt(kTeam)).has_value());
    }
};

KELZA_TEST_GUILESS_MAIN(TestLocalDataCleaner)
#include "tst_local_data_cleaner.moc"
