/*
 * Checks the life of the database file: created by the first operation, upgraded from older
 * schemas, restricted to its owner, and closed with work still waiting. The tests run operations
 * through AppDatabase and often open the same file with RawFile, to see what is stored without
 * relying on the store's own reading. Files of older versions are written at the fixture's path
 * before its database runs anything, because the first operation is what opens and upgrades them.
 */
#include "core/database/app_database.h"
#include "database_fixture.h"
#include "platform/storage/database_error.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <memory>

using namespace kelza;
using namespace kelza::test;

namespace {

// The outbox as the versions before idempotency keys made it, and a write queued in it.
const QString outboxWithoutKeys =
    "CREATE TABLE pending_operations (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "entity_type TEXT NOT NULL, operation TEXT NOT NULL, method TEXT NOT NULL, "
    "endpoint TEXT NOT NULL, payload TEXT NULL, local_entity_id TEXT NULL, "
    "created_at INTEGER NOT NULL, retry_count INTEGER NOT NULL DEFAULT 0, last_error TEXT NULL)";
// Names its columns, so the id comes from AUTOINCREMENT and retry_count from its default of 0. As
// the first row queued in both old files, it must also come first after an upgrade.
const QString queuedCreate = "INSERT INTO pending_operations (entity_type, operation, method, endpoint, payload, "
                             "local_entity_id, created_at) VALUES ('team', 'create', 'POST', '/teams', "
                             "'{\"nom\":\"A\"}', 'local_1', 1700000000)";
const QString syncMeta = "CREATE TABLE sync_meta (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL)";
// Goes into both old files with opposite expectations: an upgrade from version 1 drops it, one
// from version 2 keeps it.
const QString teamWatermark = "INSERT INTO sync_meta VALUES ('last_sync_team', '2024-03-05T12:00:00.000Z')";

// Runs the statements in the order given, so a table must come before its rows. By default a
// failed QVERIFY2 leaves only this helper: the test is marked as failed, but its caller carries
// on. The raw connection ends on return, before the store opens the file.
void writeFile(const QString &path, const QStringList &statements)
{
    RawFile raw(path);
    for (const QString &sql : statements) {
        QVERIFY2(raw.exec(sql), qPrintable(sql));
    }
}

// A file as the first version of the client left it.
void writeVersion1File(const QString &path)
{
    // The cached row is there to be dropped, and the two watermarks to be forgotten. The 'theme'
    // row shares their table without being a watermark, which shows whether the upgrade removes
    // too much.
    writeFile(path,
              {
                  "CREATE TABLE cached_entities (entity_type TEXT NOT NULL, entity_id TEXT NOT NULL, "
                  "data TEXT NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (entity_type, entity_id))",
                  "INSERT INTO cached_entities VALUES ('team', '1', '{}', 1700000000)",
                  outboxWithoutKeys,
                  queuedCreate,
                  syncMeta,
                  teamWatermark,
                  "INSERT INTO sync_meta VALUES ('last_sync_news', '2024-03-05T12:00:00.000Z')",
                  "INSERT INTO sync_meta VALUES ('theme', 'sombre')",
                  "PRAGMA user_version = 1",
              });
}

// A file of the version before idempotency keys, with two queued writes.
void writeVersion2File(const QString &path)
{
    // The second write names no payload, so that column stays null, and its local_entity_id is a
    // plain '5' instead of a 'local_' one. Two rows are needed to see whether their new keys
    // differ.
    writeFile(path,
              {
                  outboxWithoutKeys,
                  queuedCreate,
                  "INSERT INTO pending_operations (entity_type, operation, method, endpoint, "
                  "local_entity_id, created_at) VALUES ('team', 'delete', 'DELETE', '/teams/5', '5', "
                  "1700000001)",
                  syncMeta,
                  teamWatermark,
                  "PRAGMA user_version = 2",
              });
}

constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
// A folder needs the execute bit as well, or even its owner could not reach the files in it.
constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// Mode 0644, the starting point for the test that tightens existing files.
constexpr QFile::Permissions everyoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

// The permission bits of the file, without Qt's "user" copies of the owner's.
QFile::Permissions modeOf(const QString &path)
{
    // On Unix a 0600 file also reports ReadUser and WriteUser to its owner, so without the mask it
    // would not equal ownerOnlyFile.
    return QFile::permissions(path) &
        (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup |
         QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

// Keeps the outcome of a task that the test does not wait for at once.
template<typename T>
std::shared_ptr<detail::TaskBox<T>> started(QCoro::Task<T> task)
{
    // Shared between the caller and the capture, so the outcome still has a place to land after
    // this function has returned.
    auto box = std::make_shared<detail::TaskBox<T>>();
    detail::captureOutcome(std::move(task), box);
    return box;
}

} // namespace

class TestAppDatabaseFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void defaultFileIsInTheDocumentsFolder()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(AppDatabase::documentsFilePath(), QDir(documents).filePath(QStringLiteral("kelza_local.sqlite")));
    }

    void fileIsCreatedByTheFirstOperationWithTheCurrentSchema()
    {
        TemporaryFolder folder;
        const QString path = folder.filePath(QStringLiteral("nouveau/dossier/kelza_local.sqlite"));
        int resolved = 0;
        AppDatabase db([&resolved, path] {
            ++resolved;
            return path;
        });
        // Constructing the store must neither ask for the path nor touch the disk.
        QCOMPARE(resolved, 0);
        QVERIFY(!QFileInfo::exists(path));

        QVERIFY(awaitTask(db.pendingOps()).isEmpty());
        QVERIFY(awaitTask(db.allOfType("team")).isEmpty());
        // Two operations but one call: the path is asked for at the first opening and not again.
        QCOMPARE(resolved, 1);
        QVERIFY(QFileInfo::exists(path));
        RawFile raw(path);
        QCOMPARE(raw.value("PRAGMA user_version").toInt(), 3);
        // The filter leaves out SQLite's own tables, such as sqlite_sequence, which AUTOINCREMENT
        // brings with it. The inner query sorts the names so that the joined text can be compared.
        QCOMPARE(raw.value("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                           "WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name)")
                     .toString(),
                 QString("cached_entities,pending_operations,sync_meta"));
    }

    void reopeningKeepsEverything()
    {
        DatabaseFixture fixture;
        // One entry each for the cache, the outbox and the watermarks, so that a loss in any of
        // the three shows after reopening.
        awaitTask(fixture.database().upsertEntity("team", "1", "{}", noon));
        awaitTask(fixture.database().enqueueOperation("/teams", "team", "1", "PUT", "update", "{}"));
        awaitTask(fixture.database().setLastSyncedAt("team", noon));
        fixture.reopen();

        AppDatabase &db = fixture.database();
        QVERIFY(awaitTask(db.findOne("team", "1")));
        QCOMPARE(awaitTask(db.pendingOps()).size(), 1);
        QCOMPARE(awaitTask(db.lastSyncedAt("team")), std::optional<QDateTime>(noon));
    }

    void version1FileGetsAnEmptyCacheKeepsTheOutboxAndForgetsTheWatermarks()
    {
        DatabaseFixture fixture;
        writeVersion1File(fixture.path());
        AppDatabase &db = fixture.database();

        QVERIFY(awaitTask(db.allOfType("team")).isEmpty());
        const QList<PendingOperation> ops = awaitTask(db.pendingOps());
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops.first().payload, std::optional<QByteArray>("{\"nom\":\"A\"}"));
        QCOMPARE(ops.first().localEntityId, std::optional<QString>("local_1"));
        // The cache was emptied, so a watermark left behind would vouch for rows that are no
        // longer there.
        QVERIFY(!awaitTask(db.lastSyncedAt("team")));
        QVERIFY(!awaitTask(db.lastSyncedAt("news")));

        RawFile raw(fixture.path());
        QCOMPARE(raw.value("PRAGMA user_version").toInt(), 3);
        // Only the watermarks go; another setting in the same table stays.
        QCOMPARE(raw.value("SELECT value FROM sync_meta WHERE key = 'theme'").toString(), QString("sombre"));
        // The new cache table has the current columns.
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        awaitTask(db.markDeletedLocally("team", "1"));
        QVERIFY(awaitTask(db.findOne("team", "1"))->deletedLocally);
    }

    void version2FileGivesEveryQueuedWriteAKeyOfItsOwn()
    {
        DatabaseFixture fixture;
        writeVersion2File(fixture.path());

        const QList<PendingOperation> ops = awaitTask(fixture.database().pendingOps());
        QCOMPARE(ops.size(), 2);
        QCOMPARE(ops.at(0).localEntityId, std::optional<QString>("local_1"));
        QCOMPARE(ops.at(1).endpoint, QString("/teams/5"));
        QCOMPARE(ops.at(0).idempotencyKey.size(), 32);
        QCOMPARE(ops.at(1).idempotencyKey.size(), 32);
        // A constant column default would pass the length checks but give both rows the same key.
        QVERIFY(ops.at(0).idempotencyKey != ops.at(1).idempotencyKey);
        // Unlike the upgrade from version 1, this one keeps the watermark.
        QCOMPARE(awaitTask(fixture.database().lastSyncedAt("team")).has_value(), true);
        QCOMPARE(RawFile(fixture.path()).value("PRAGMA user_version").toInt(), 3);

        // Later writes and a reopening keep the keys as they are.
        awaitTask(fixture.database().enqueueOperation("/teams", "team", "local_2", "POST", "create", "{}"));
        fixture.reopen();
        const QList<PendingOperation> reopened = awaitTask(fixture.database().pendingOps());
        QCOMPARE(reopened.size(), 3);
        // The file is already at version 3 here, so opening it again must not hand out new keys.
        QCOMPARE(reopened.at(0).idempotencyKey, ops.at(0).idempotencyKey);
        QCOMPARE(reopened.at(1).idempotencyKey, ops.at(1).idempotencyKey);
    }

    void newFileAndTheFoldersMadeForItAreOwnerOnly()
    {
        TemporaryFolder folder;
        const QString made = folder.filePath(QStringLiteral("nouveau"));
        const QString path = made + QStringLiteral("/dossier/kelza_local.sqlite");
        AppDatabase db([path] { return path; });
        awaitTask(db.enqueueOperation("/teams", "team", "local_1", "POST", "create", "{}"));

        QCOMPARE(modeOf(path), ownerOnlyFile);
        // Checked while the store is still open, since SQLite normally deletes the log when the
        // last connection closes.
        QCOMPARE(modeOf(path + QStringLiteral("-wal")), ownerOnlyFile);
        QCOMPARE(modeOf(made), ownerOnlyFolder);
        QCOMPARE(modeOf(made + QStringLiteral("/dossier")), ownerOnlyFolder);
    }

    void existingFilesReadableByOthersAreMadeOwnerOnlyWhenOpened()
    {
        DatabaseFixture fixture;
        awaitTask(fixture.database().upsertEntity("team", "1", "{}", noon));
        fixture.reopen();
        // As an older version left them, with a log a crash left beside the file.
        QFile log(fixture.path() + QStringLiteral("-wal"));
        // An empty log holds no frames, so the row written earlier is still read from the main
        // file. Only its permissions matter here.
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        QVERIFY(QFile::setPermissions(fixture.path(), everyoneReads));
        QVERIFY(QFile::setPermissions(log.fileName(), everyoneReads));
        const QFile::Permissions folderBefore = modeOf(QFileInfo(fixture.path()).absolutePath());

        QVERIFY(awaitTask(fixture.database().findOne("team", "1")));
        QCOMPARE(modeOf(fixture.path()), ownerOnlyFile);
        QCOMPARE(modeOf(log.fileName()), ownerOnlyFile);
        // A folder the client did not make is left as it is.
        QCOMPARE(modeOf(QFileInfo(fixture.path()).absolutePath()), folderBefore);
    }

    void destroyingTheStoreFailsTheOperationsStillWaiting()
    {
        TemporaryFolder folder;
        const QString path = folder.filePath(QStringLiteral("kelza_local.sqlite"));
        // The path function needs the store before the constructor has returned it, so it goes
        // through this pointer, which is set before the first operation can call the function.
        AppDatabase *store = nullptr;
        QSemaphore opening;
        // The first operation opens the file, and stays there until the store is closing.
        auto db = std::make_unique<AppDatabase>([&store, &opening, path] {
            opening.release();
            // This has to run on another thread than the test's, which must go on to queue more
            // operations and destroy the store.
            while (!store->isClosed()) {
                QThread::yieldCurrentThread();
            }
            return path;
        });
        store = db.get();
        // The order counts: this operation holds up the opening, and the three after it wait
        // behind it.
        auto running = started(db->findOne("team", "1"));
        auto waitingWrite = started(db->upsertEntity("team", "1", "{}", noon));
        auto waitingQueue = started(db->enqueueOperation("/teams", "team", "local_1", "POST", "create", "{}"));
        auto waitingRead = started(db->pendingOps());
        // Without this wait the store could be destroyed before the first operation had begun, and
        // the test would not show a running operation beside waiting ones.
        opening.acquire();

        // The destructor must make isClosed() true while the first operation is still running, or
        // the path function would spin for ever. It must also let that operation finish before the
        // store's memory goes, as the function still reads through the pointer.
        db.reset();

        // QTRY_VERIFY keeps the event loop running while it polls, so outcomes delivered through
        // it can still arrive.
        QTRY_VERIFY(running->done && waitingWrite->done && waitingQueue->done && waitingRead->done);
        QVERIFY(running->outcome.succeeded());
        // Finding no row counts as success: the value is an empty optional, not an error.
        QCOMPARE(*running->outcome.value, std::nullopt);
        for (const std::exception_ptr &error :
             {waitingWrite->outcome.error, waitingQueue->outcome.error, waitingRead->outcome.error}) {
            // Rethrowing a null exception_ptr is undefined, so an operation that wrongly succeeded
            // has to be caught here.
            QVERIFY(error);
            try {
                std::rethrow_exception(error);
            } catch (const DatabaseError &closed) {
                // The type alone would accept any database error; the text pins it to the one for
                // a closed store.
                QCOMPARE(QString::fromUtf8(closed.what()), QString::fromUtf8(DatabaseError::closed().what()));
            } catch (...) {
                QFAIL("not the error of a closed store");
            }
        }
        RawFile raw(path);
        // The running operation did create the file and its tables, so zero rows means the refused
        // writes left nothing behind.
        QCOMPARE(raw.value("SELECT count(*) FROM cached_entities").toInt(), 0);
        QCOMPARE(raw.value("SELECT count(*) FROM pending_operations").toInt(), 0);
    }

    void fileSystemErrorsReachTheCaller()
    {
        TemporaryFolder folder;
        // A plain file stands where the path needs a folder, so neither the folder nor the
        // database inside it can be created.
        const QString blocker = folder.filePath(QStringLiteral("fichier"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AppDatabase db([blocker]() -> QString { return blocker + QStringLiteral("/kelza_local.sqlite"); });

        QVERIFY(runTask(db.pendingOps()).threw<DatabaseError>());
        // A second operation after the failed opening must report an error too, and this time it
        // is a write.
        QVERIFY(runTask(db.upsertEntity("team", "1", "{}", noon)).threw<DatabaseError>());
    }

    void closedDatabaseRefusesOperations()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // This opens the file and stores a row, so the failing lookup below comes from close() and
        // not from a missing row or file.
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        db.close();
        QVERIFY(runTask(db.findOne("team", "1")).threw<DatabaseError>());
        QVERIFY(runTask(db.upsertEntity("team", "2", "{}", noon)).threw<DatabaseError>());
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppDatabaseFile)
#include "tst_app_database_file.moc"
