#include "core/database/app_database.h"
#include "database_fixture.h"
#include "platform/storage/database_error.h"
#include "support/task_runner.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0, 0));

// A file as the previous version of the client left it.
void writeVersion1File(const QString &path)
{
    RawFile raw(path);
    const QStringList statements = {
        "CREATE TABLE cached_entities (entity_type TEXT NOT NULL, entity_id TEXT NOT NULL, "
        "data TEXT NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (entity_type, entity_id))",
        "INSERT INTO cached_entities VALUES ('team', '1', '{}', 1700000000)",
        "CREATE TABLE pending_operations (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "entity_type TEXT NOT NULL, operation TEXT NOT NULL, method TEXT NOT NULL, "
        "endpoint TEXT NOT NULL, payload TEXT NULL, local_entity_id TEXT NULL, "
        "created_at INTEGER NOT NULL, retry_count INTEGER NOT NULL DEFAULT 0, last_error TEXT NULL)",
        "INSERT INTO pending_operations (entity_type, operation, method, endpoint, payload, "
        "local_entity_id, created_at) VALUES ('team', 'create', 'POST', '/teams', '{\"nom\":\"A\"}', "
        "'local_1', 1700000000)",
        "CREATE TABLE sync_meta (key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL)",
        "INSERT INTO sync_meta VALUES ('last_sync_team', '2024-03-05T12:00:00.000Z')",
        "INSERT INTO sync_meta VALUES ('last_sync_news', '2024-03-05T12:00:00.000Z')",
        "INSERT INTO sync_meta VALUES ('theme', 'sombre')",
        "PRAGMA user_version = 1",
    };
    for (const QString &sql : statements) {
        QVERIFY2(raw.exec(sql), qPrintable(sql));
    }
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
        QCOMPARE(resolved, 0);
        QVERIFY(!QFileInfo::exists(path));

        QVERIFY(awaitTask(db.pendingOps()).isEmpty());
        QVERIFY(awaitTask(db.allOfType("team")).isEmpty());
        QCOMPARE(resolved, 1);
        QVERIFY(QFileInfo::exists(path));
        RawFile raw(path);
        QCOMPARE(raw.value("PRAGMA user_version").toInt(), 3);
        QCOMPARE(raw.value("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                           "WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name)")
                     .toString(),
                 QString("cached_entities,pending_operations,sync_meta"));
    }

    void reopeningKeepsEverything()
    {
        DatabaseFixture fixture;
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
        QVERIFY(!awaitTask(db.lastSyncedAt("team")));
        QVERIFY(!awaitTask(db.lastSyncedAt("news")));

        RawFile raw(fixture.path());
        QCOMPARE(raw.value("PRAGMA user_version").toInt(), 3);
        QCOMPARE(raw.value("SELECT value FROM sync_meta WHERE key = 'theme'").toString(), QString("sombre"));
        // The new cache table has the current columns.
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        awaitTask(db.markDeletedLocally("team", "1"));
        QVERIFY(awaitTask(db.findOne("team", "1"))->deletedLocally);
    }

    void fileSystemErrorsReachTheCaller()
    {
        TemporaryFolder folder;
        const QString blocker = folder.filePath(QStringLiteral("fichier"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AppDatabase db([blocker]() -> QString { return blocker + QStringLiteral("/kelza_local.sqlite"); });

        QVERIFY(runTask(db.pendingOps()).threw<DatabaseError>());
        QVERIFY(runTask(db.upsertEntity("team", "1", "{}", noon)).threw<DatabaseError>());
    }

    void closedDatabaseRefusesOperations()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        db.close();
        QVERIFY(runTask(db.findOne("team", "1")).threw<DatabaseError>());
        QVERIFY(runTask(db.upsertEntity("team", "2", "{}", noon)).threw<DatabaseError>());
    }
};

QTEST_GUILESS_MAIN(TestAppDatabaseFile)
#include "tst_app_database_file.moc"
