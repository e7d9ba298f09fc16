/*
 * Tests the local SQLite store through its public calls: cached rows, the queue of pending
 * operations, the sync watermarks and the batches that write several of these in one transaction.
 * Most tests open a store over a file in a temporary folder of their own, wait for each task with
 * awaitTask(), and read back through the store. Where the stored form matters, a second connection
 * reads the file directly. runTask() is used where an error is expected, since it keeps the
 * outcome for inspection. Times are compared in whole seconds, which is what cached rows keep.
 */
#include "core/database/app_database.h"
#include "core/database/database_batch.h"
#include "database_fixture.h"
#include "platform/storage/database_error.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <stdexcept>

using namespace kelza;
using namespace kelza::test;

namespace { } // namespace

class TestAppDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test of the class.
    void initTestCase() { prepareTestEnvironment(); }

    void upsertInsertsThenUpdatesDataAndTime()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("team", "7", "{\"id\":7,\"nom\":\"Étoile\"}", noon));
        awaitTask(db.upsertEntity("team", "7", "{\"id\":7,\"nom\":\"Lions\"}", noon.addSecs(60)));

        const auto row = awaitTask(db.findOne("team", "7"));
        QVERIFY(row);
        // The two flags at the end are dirty and deletedLocally, in that order; an ordinary upsert
        // leaves both false.
        QCOMPARE(*row, (CachedEntity{"team", "7", "{\"id\":7,\"nom\":\"Lions\"}", noon.addSecs(60), false, false}));
        // A row is found by type and id together: neither another id of the same type nor the same
        // id under another type gives this one.
        QVERIFY(!awaitTask(db.findOne("team", "8")));
        QVERIFY(!awaitTask(db.findOne("match", "7")));
    }

    void upsertOverADeletedRowKeepsItHidden()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        awaitTask(db.upsertEntity("team", "2", "{}", noon));
        awaitTask(db.markDeletedLocally("team", "1"));
        awaitTask(db.upsertEntity("team", "1", "{\"id\":1}", noon.addSecs(5)));

        const auto row = awaitTask(db.findOne("team", "1"));
        QVERIFY(row);
        // findOne() still returns a row marked deleted, with its flag set, while allOfType() below
        // leaves it out. The fresh data is stored all the same, so a pull does not bring back what
        // the user deleted.
        QVERIFY(row->deletedLocally);
        QCOMPARE(row->data, QByteArray("{\"id\":1}"));
        const auto rows = awaitTask(db.allOfType("team"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().entityId, QString("2"));
    }

    // Changes asked together each start from the row the one before wrote.
    void updateEntityReadsAndWritesInOneStep()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("news", "3", "a", noon));
        awaitTask(db.markDeletedLocally("news", "3"));
        // Makes a change function that adds one letter to the stored data. The letter is captured
        // by value because the function may run after append() has returned.
        auto append = [](QByteArray letter) {
            return [letter](const CachedEntity &row) { return std::optional<QByteArray>(row.data + letter); };
        };
        // Both changes are requested before either is awaited. Had both read the row as "a", one
        // letter would be lost and the result would be "ab" or "ac"; "abc" shows that the second
        // read what the first wrote.
        QCoro::Task<bool> first = db.updateEntity("news", "3", append("b"), noon.addSecs(1));
        QCoro::Task<bool> second = db.updateEntity("news", "3", append("c"), noon.addSecs(2));
        QVERIFY(awaitTask(std::move(first)));
        QVERIFY(awaitTask(std::move(second)));
        const auto row = awaitTask(db.findOne("news", "3"));
        QCOMPARE(row->data, QByteArray("abc"));
        QCOMPARE(row->updatedAt, noon.addSecs(2));
        QVERIFY(row->deletedLocally);

        // Without a row there is nothing to change: the answer is false, and no row is created.
        QVERIFY(!awaitTask(db.updateEntity("news", "4", append("x"), noon)));
        QVERIFY(!awaitTask(db.findOne("news", "4")));
        // A change function that returns no value declines the change. The answer is false, and
        // the time given here must not reach the row.
        QVERIFY(!awaitTask(db.updateEntity(
            "news", "3", [](const CachedEntity &) { return std::optional<QByteArray>(); }, noon.addDays(1))));
        // An error thrown by the change function comes out of the task with its own type. The time
        // read afterwards is still that of the second change, noon plus two seconds, so neither
        // this call nor the declined one wrote anything.
        const auto refused = runTask(db.updateEntity(
            "news", "3",
            [](const CachedEntity &) -> std::optional<QByteArray> { throw std::runtime_error("unreadable"); },
            noon.addDays(1)));
        QVERIFY(refused.threw<std::runtime_error>());
        QCOMPARE(awaitTask(db.findOne("news", "3"))->updatedAt, noon.addSecs(2));
    }

    void markDeletedLocallyOfAMissingKeyCreatesNoRow()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.markDeletedLocally("team", "404"));
        QVERIFY(!awaitTask(db.findOne("team", "404")));
        // Counted directly in the file, so that a row which the store's own reads might leave out
        // would still be noticed.
        QCOMPARE(RawFile(fixture.path()).value("SELECT COUNT(*) FROM cached_entities").toInt(), 0);
    }

    void allOfTypeListsOneTypeNewestFirst()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // Inserted neither in ascending nor in descending order of time, so insertion order cannot
        // pass for the expected one. The "news" row is the newest of all and would come first if
        // the type were not filtered.
        awaitTask(db.upsertEntity("team", "old", "{}", noon));
        awaitTask(db.upsertEntity("team", "new", "{}", noon.addDays(1)));
        awaitTask(db.upsertEntity("news", "other", "{}", noon.addDays(2)));
        awaitTask(db.upsertEntity("team", "mid", "{}", noon.addSecs(3600)));

        QStringList ids;
        for (const CachedEntity &row : awaitTask(db.allOfType("team"))) {
            ids << row.entityId;
        }
        // From newest to oldest: one day after noon, one hour after noon, noon.
        QCOMPARE(ids, QStringList({"new", "mid", "old"}));
        QVERIFY(awaitTask(db.allOfType("field")).isEmpty());
    }

    void dateTimesKeepWholeSecondsAndReadBackAsLocalTime()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // The 987 milliseconds are there to be dropped: 10:00:00.987 is stored as 10:00:00.
        const QDateTime utcWithMillis(QDate(2024, 3, 5), QTime(10, 0, 0, 987), Qt::UTC);
        awaitTask(db.upsertEntity("team", "1", "{}", utcWithMillis));

        const QDateTime stored = awaitTask(db.findOne("team", "1"))->updatedAt;
        QCOMPARE(stored, utcWithMillis.addMSecs(-987));
        // Checked on its own, because two QDateTime values are equal when they mean the same
        // instant, whatever their time specification.
        QCOMPARE(stored.timeSpec(), Qt::LocalTime);
        // The column holds seconds since the epoch as an integer, so the file does not depend on
        // the time zone of the machine.
        QCOMPARE(RawFile(fixture.path()).value("SELECT updated_at FROM cached_entities").toLongLong(),
                 utcWithMillis.toSecsSinceEpoch());
    }

    void jsonTextIsStoredAsTextAndReadBackByteForByte()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // Accents, an emoji and an apostrophe: characters of several bytes in UTF-8, and one that
        // would end a quoted SQL string if the value were pasted into the statement.
        const QByteArray json = QStringLiteral("{\"nom\":\"Éléphants ⚽ d'Abidjan\"}").toUtf8();
        awaitTask(db.upsertEntity("team", "1", json, noon));
        awaitTask(db.enqueueOperation("/teams", "team", "1", "POST", "create", json));

        QCOMPARE(awaitTask(db.findOne("team", "1"))->data, json);
        QCOMPARE(awaitTask(db.pendingOps()).first().payload, std::optional<QByteArray>(json));
        RawFile raw(fixture.path());
        // A QByteArray bound as it is would be stored as a blob. SQLite does not treat a blob and
        // a text of the same bytes as equal, so the storage type is checked as well as the
        // content.
        QCOMPARE(raw.value("SELECT typeof(data) FROM cached_entities").toString(), QString("text"));
        QCOMPARE(raw.value("SELECT typeof(payload) FROM pending_operations").toString(), QString("text"));
        QCOMPARE(raw.value("SELECT data FROM cached_entities").toString(), QString::fromUtf8(json));
    }

    void enqueuedOperationTakesItsDefaults()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // One second of margin on each side, because the stored time loses its milliseconds. An
        // operation queued at 12:00:00.900 reads 12:00:00, which is earlier than the moment before
        // the call but later than 11:59:59.900.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        const qint64 id = awaitTask(db.enqueueOperation("/teams/4", "team", "4", "DELETE", "delete", std::nullopt));
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        const QList<PendingOperation> ops = awaitTask(db.pendingOps());
        QCOMPARE(ops.size(), 1);
        const PendingOperation &op = ops.first();
        QCOMPARE(op.id, id);
        QCOMPARE(op.endpoint, QString("/teams/4"));
        QCOMPARE(op.entityType, QString("team"));
        QCOMPARE(op.localEntityId, std::optional<QString>("4"));
        QCOMPARE(op.method, QString("DELETE"));
        QCOMPARE(op.operation, QString("delete"));
        QVERIFY(!op.payload);
        QCOMPARE(op.retryCount, 0);
        QVERIFY(!op.lastError);
        QVERIFY(op.createdAt >= before && op.createdAt <= after);
        QCOMPARE(op.createdAt.time().msec(), 0);
        // A missing payload is NULL in the file, which keeps it apart from an empty text.
        QCOMPARE(RawFile(fixture.path()).value("SELECT typeof(payload) FROM pending_operations").toString(),
                 QString("null"));
    }

    void everyQueuedOperationGetsARandomKeyOfItsOwn()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.enqueueOperation("/teams", "team", "local_1", "POST", "create", "{}"));
        // The second of three ways into the queue. One direct call, two operations in this batch
        // and one plain INSERT below make the four rows expected.
        DatabaseBatch batch;
        batch.enqueueOperation("/teams", "team", "local_2", "POST", "create", "{}");
        batch.enqueueOperation("/teams/3", "team", "3", "DELETE", "delete", std::nullopt);
        awaitTask(db.write(batch));
        // A row written by plain SQL gets one too.
        awaitTask(db.execute("INSERT INTO pending_operations (entity_type, operation, method, endpoint) "
                             "VALUES ('team', 'delete', 'DELETE', '/teams/4')"));

        const QList<PendingOperation> ops = awaitTask(db.pendingOps());
        QCOMPARE(ops.size(), 4);
        QSet<QString> keys;
        for (const PendingOperation &op : ops) {
            // 32 lowercase hexadecimal digits, whichever way the row was queued.
            QVERIFY2(QRegularExpression("^[0-9a-f]{32}$").match(op.idempotencyKey).hasMatch(),
                     qPrintable(op.idempotencyKey));
            keys.insert(op.idempotencyKey);
        }
        // The set drops duplicates, so four entries mean four different keys.
        QCOMPARE(keys.size(), 4);

        // The key is the row's for good: every replay sends the same one.
        awaitTask(db.recordOperationFailure(ops.first().id, "Hors ligne"));
        // This destroys the store that db refers to, so from here on the reference must not be
        // used; the next line asks the fixture for a new store over the same file.
        fixture.reopen();
        const QList<PendingOperation> again = awaitTask(fixture.database().pendingOps());
        QCOMPARE(again.size(), 4);
        for (qsizetype i = 0; i < ops.size(); ++i) {
            QCOMPARE(again.at(i).idempotencyKey, ops.at(i).idempotencyKey);
        }
    }

    void pendingOpsKeepQueueOrderAlsoWithinOneSecond()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // Queued a minute ago under a high queue number: created_at orders first.
        awaitTask(db.execute("INSERT INTO pending_operations "
                             "(id, entity_type, operation, method, endpoint, created_at) "
                             "VALUES (100, 'team', 'update', 'PUT', '/teams/1', ?)",
                             {QDateTime::currentSecsSinceEpoch() - 60}));
        // Numbers are collected in the order of queueing. Creation times are whole seconds, so
        // neighbouring rows can share one and the time alone does not settle their order.
        QList<qint64> queued;
        for (int i = 0; i < 20; ++i) {
            queued << awaitTask(db.enqueueOperation(QStringLiteral("/teams/%1").arg(i), "team", QString::number(i),
                                                    "PUT", "update", "{}"));
        }

        QList<qint64> order;
        for (const PendingOperation &op : awaitTask(db.pendingOps())) {
            order << op.id;
        }
        // The older row comes first, then the twenty in the order in which they were queued.
        QCOMPARE(order, QList<qint64>{100} + queued);
    }

    void recordOperationFailureChangesOnlyTheMessage()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        const qint64 first = awaitTask(db.enqueueOperation("/teams", "team", "local_1", "POST", "create", "{}"));
        const qint64 second = awaitTask(db.enqueueOperation("/teams", "team", "local_2", "POST", "create", "{}"));
        // Taken before the failure is recorded, to be compared with the whole list afterwards.
        const QList<PendingOperation> before = awaitTask(db.pendingOps());

        awaitTask(db.recordOperationFailure(first, "Erreur réseau"));
        QList<PendingOperation> after = awaitTask(db.pendingOps());
        QCOMPARE(after.first().lastError, std::optional<QString>("Erreur réseau"));
        // With the message taken out again, the lists must be equal in every compared field. This
        // shows in particular that recording a failure leaves the retry count and the second
        // operation alone.
        after.first().lastError.reset();
        QCOMPARE(after, before);

        awaitTask(db.removeOperation(first));
        const QList<PendingOperation> left = awaitTask(db.pendingOps());
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().id, second);
    }

    void watermarkRoundTripsAsIsoText_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("utc") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 120), Qt::UTC)
                             << "2024-03-05T14:07:09.120Z";
        // Local time is written without a suffix and UTC with a "Z", which is how the reader can
        // tell them apart. Milliseconds are written even when they are zero.
        QTest::newRow("local") << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 0), Qt::LocalTime)
                               << "2024-03-05T14:07:09.000";
        // An instant of zero milliseconds is a real watermark and must not be read as a missing
        // one.
        QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, Qt::UTC) << "1970-01-01T00:00:00.000Z";
    }

    void watermarkRoundTripsAsIsoText()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, text);
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // An older watermark goes in first, so the test also covers replacing one. The row count
        // at the end shows that the second write did not add a row.
        awaitTask(db.setLastSyncedAt("team", at.addDays(-3)));
        awaitTask(db.setLastSyncedAt("team", at));

        // The key is "last_sync_" followed by the entity type, one row per type.
        QCOMPARE(RawFile(fixture.path()).value("SELECT value FROM sync_meta WHERE key = 'last_sync_team'").toString(),
                 text);
        const auto read = awaitTask(db.lastSyncedAt("team"));
        QVERIFY(read);
        QCOMPARE(*read, at);
        // Equal instants could still differ in their specification, so the UTC or local form is
        // checked separately.
        QCOMPARE(read->timeSpec(), at.timeSpec());
        QCOMPARE(RawFile(fixture.path()).value("SELECT COUNT(*) FROM sync_meta").toInt(), 1);
    }

    void watermarkIsNoneWhenMissingOrUnreadable()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        QVERIFY(!awaitTask(db.lastSyncedAt("team")));
        // A value that is not a date, put in by plain SQL. Reading it gives no watermark, as if
        // the type had not been synced, and raises no error.
        awaitTask(db.execute("INSERT INTO sync_meta (key, value) VALUES (?, ?)", {"last_sync_news", "hier soir"}));
        QVERIFY(!awaitTask(db.lastSyncedAt("news")));
    }

    void insertOrUpdateHasTheEffectOfUpsert()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("activity", "3", "{}", noon));
        awaitTask(db.markDeletedLocally("activity", "3"));
        awaitTask(db.insertOrUpdate(CachedEntityValues::insert("activity", "3", "[1]", noon.addSecs(9))));

        // Data and time are replaced while the deletion mark stays, because the value set says
        // nothing about that flag.
        QCOMPARE(*awaitTask(db.findOne("activity", "3")),
                 (CachedEntity{"activity", "3", "[1]", noon.addSecs(9), false, true}));
    }

    void insertOrUpdateSetsThePresentFlagsAndKeepsTheAbsentOnes()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("team", "3", "{}", noon));
        awaitTask(db.markDeletedLocally("team", "3"));

        CachedEntityValues values = CachedEntityValues::insert("team", "3", "{\"id\":3}", noon.addSecs(1));
        // An optional flag that holds a value is written; deletedLocally holds none here, so the
        // mark set above survives.
        values.dirty = true;
        awaitTask(db.insertOrUpdate(values));
        QCOMPARE(*awaitTask(db.findOne("team", "3")),
                 (CachedEntity{"team", "3", "{\"id\":3}", noon.addSecs(1), true, true}));

        // An empty flag means "leave the column alone", not false: dirty stays true from the write
        // before, while deletedLocally is now given and becomes false.
        values.dirty.reset();
        values.deletedLocally = false;
        awaitTask(db.insertOrUpdate(values));
        QCOMPARE(*awaitTask(db.findOne("team", "3")),
                 (CachedEntity{"team", "3", "{\"id\":3}", noon.addSecs(1), true, false}));

        // On insert, a present flag is stored and an absent one takes its default.
        CachedEntityValues fresh = CachedEntityValues::insert("team", "4", "{}", noon);
        fresh.deletedLocally = true;
        awaitTask(db.insertOrUpdate(fresh));
        QCOMPARE(*awaitTask(db.findOne("team", "4")), (CachedEntity{"team", "4", "{}", noon, false, true}));
    }

    void valueSetLackingARequiredColumnIsRefusedBeforeAnySql_data()
    {
        // Number of the required value to remove; the row name is the column it belongs to.
        QTest::addColumn<int>("missing");
        QTest::newRow("entity_type") << 0;
        QTest::newRow("entity_id") << 1;
        QTest::newRow("data") << 2;
        QTest::newRow("updated_at") << 3;
    }

    void valueSetLackingARequiredColumnIsRefusedBeforeAnySql()
    {
        QFETCH(int, missing);
        // Starts complete, then loses exactly one value in the switch, so a refusal can be put
        // down to that value.
        CachedEntityValues values = CachedEntityValues::insert("team", "1", "{}", noon);
        switch (missing) {
        case 0:
            values.entityType.reset();
            break;
        case 1:
            values.entityId.reset();
            break;
        case 2:
            values.data.reset();
            break;
        default:
            values.updatedAt.reset();
            break;
        }
        int openings = 0;
        // The store asks this function for its path when it opens the file, so the counter tells
        // whether it tried to. Zero at the end means that the value set was refused before the
        // database was involved.
        AppDatabase db([&openings] {
            ++openings;
            return QString();
        });

        QVERIFY(runTask(db.insertOrUpdate(values)).threw<std::invalid_argument>());
        DatabaseBatch batch;
        // A batch checks a value set when it is added, not when it is written, and a refused one
        // leaves nothing behind in the batch.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, batch.insertOrUpdate(values));
        QVERIFY(batch.isEmpty());
        QCOMPARE(openings, 0);
    }

    void batchWritesAllItsRowsInOneTransaction()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        DatabaseBatch page;
        for (int i = 0; i < 500; ++i) {
            page.insertOrUpdate(CachedEntityValues::insert("team", QString::number(i), "{}", noon.addSecs(i)));
        }
        // The watermark travels with the rows it describes, in one transaction. Written on its
        // own, it could claim a page that was not stored.
        page.setLastSyncedAt("team", noon.addSecs(499));
        awaitTask(db.write(page));

        QCOMPARE(awaitTask(db.allOfType("team")).size(), 500);
        QCOMPARE(*awaitTask(db.lastSyncedAt("team")), noon.addSecs(499));
    }

    void rowsOfABatchAreWrittenInOrderWhateverTheirNumber_data()
    {
        QTest::addColumn<int>("count");
        // The sizes lie just below, at and just above 8 and 32, with 45 and 100 as multiples of
        // neither. A store that writes rows in groups of such sizes is thereby also made to write
        // remainders.
        for (int count : {1, 7, 8, 9, 31, 32, 33, 45, 100})
            QTest::addRow("%d rows", count) << count;
    }
    void rowsOfABatchAreWrittenInOrderWhateverTheirNumber()
    {
        QFETCH(int, count);
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // Row 0 exists and is marked deleted before the batch, so the batch updates one row and
        // inserts the others.
        awaitTask(db.upsertEntity("team", "0", "{}", noon));
        awaitTask(db.markDeletedLocally("team", "0"));

        DatabaseBatch page;
        for (int i = 0; i < count; ++i) {
            page.insertOrUpdate(CachedEntityValues::insert(
                "team", QString::number(i), QByteArray("{\"v\":") + QByteArray::number(i) + "}", noon.addSecs(i)));
            // Integer division puts this row in the middle: after row 4 of 9, and after row 0 when
            // there is a single row. It interrupts the run of like rows, and the order must hold
            // across the gap.
            if (i == count / 2) {
                // A value set with a flag between rows of the usual one.
                CachedEntityValues flagged = CachedEntityValues::insert("match", QString::number(i), "[]", noon);
                flagged.dirty = true;
                page.insertOrUpdate(flagged);
            }
        }
        // The same key again: the later write wins, as it would one statement after the other.
        page.insertOrUpdate(CachedEntityValues::insert("team", "0", "{\"v\":\"dernier\"}", noon.addSecs(-1)));
        awaitTask(db.write(page));

        // Starts at 1 because row 0 is written twice and has its own check below.
        for (int i = 1; i < count; ++i) {
            QCOMPARE(*awaitTask(db.findOne("team", QString::number(i))),
                     (CachedEntity{"team", QString::number(i), QByteArray("{\"v\":") + QByteArray::number(i) + "}",
                                   noon.addSecs(i), false, false}));
        }
        // The last write wins by its place in the batch and not by its time, which is a second
        // earlier than the first one's. The deletion mark set before the batch is still there.
        QCOMPARE(*awaitTask(db.findOne("team", "0")),
                 (CachedEntity{"team", "0", "{\"v\":\"dernier\"}", noon.addSecs(-1), false, true}));
        QCOMPARE(*awaitTask(db.findOne("match", QString::number(count / 2))),
                 (CachedEntity{"match", QString::number(count / 2), "[]", noon, true, false}));
        // Row 0 is hidden by its mark, so one row fewer is listed; with a count of 1 the list is
        // empty.
        QCOMPARE(awaitTask(db.allOfType("team")).size(), count - 1);
    }

    void operationsQueuedByABatchKeepTheirOrderWhateverTheirNumber_data()
    {
        QTest::addColumn<int>("count");
        for (int count : {1, 8, 9, 33, 45})
            QTest::addRow("%d operations", count) << count;
    }
    void operationsQueuedByABatchKeepTheirOrderWhateverTheirNumber()
    {
        QFETCH(int, count);
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        DatabaseBatch batch;
        for (int i = 0; i < count; ++i) {
            // Operations with and without payload take turns, "{}" for even numbers and none for
            // odd ones, so a payload attached to the neighbouring operation would show.
            batch.enqueueOperation(QStringLiteral("/teams/%1").arg(i), "team", QString::number(i), "PUT", "update",
                                   i % 2 ? std::optional<QByteArray>() : std::optional<QByteArray>("{}"));
            if (i == count / 2)
                batch.insertOrUpdate(CachedEntityValues::insert("team", QString::number(i), "{}", noon));
        }
        awaitTask(db.write(batch));

        const QList<PendingOperation> ops = awaitTask(db.pendingOps());
        QCOMPARE(ops.size(), count);
        QSet<QString> keys;
        for (int i = 0; i < count; ++i) {
            const PendingOperation &op = ops.at(i);
            QCOMPARE(op.endpoint, QStringLiteral("/teams/%1").arg(i));
            QCOMPARE(op.localEntityId, std::optional<QString>(QString::number(i)));
            QCOMPARE(op.payload, i % 2 ? std::optional<QByteArray>() : std::optional<QByteArray>("{}"));
            QCOMPARE(op.retryCount, 0);
            QVERIFY(!op.lastError);
            // Queue numbers have to rise along the list, since they tell the order among
            // operations created in the same second.
            QVERIFY(i == 0 || op.id > ops.at(i - 1).id);
            keys.insert(op.idempotencyKey);
        }
        QCOMPARE(keys.size(), count);
        QVERIFY(awaitTask(db.findOne("team", QString::number(count / 2))));
    }

    void recordWithAUtf8IdIsTheRowOfTheSameTextId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("digits") << "1234";
        QTest::newRow("accents and more") << QStringLiteral("équipe-α 🏆");
        QTest::newRow("empty") << "";
    }
    void recordWithAUtf8IdIsTheRowOfTheSameTextId()
    {
        QFETCH(QString, id);
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // Written under a text id first. The batch below names the same row by the UTF-8 bytes of
        // that id, and has to find it.
        awaitTask(db.upsertEntity("team", id, "{\"v\":0}", noon));
        awaitTask(db.markDeletedLocally("team", id));

        DatabaseBatch page;
        // Over an existing row it must act as an update: the new data and time are stored and the
        // deletion mark is kept. The "match" line below covers the insertion of a new row.
        page.insertOrUpdateRecord("team", id.toUtf8(), "{\"v\":1}", noon.addSecs(60));
        page.insertOrUpdateRecord("match", id.toUtf8(), "[]", noon);
        awaitTask(db.write(page));

        QCOMPARE(*awaitTask(db.findOne("team", id)),
                 (CachedEntity{"team", id, "{\"v\":1}", noon.addSecs(60), false, true}));
        QCOMPARE(*awaitTask(db.findOne("match", id)), (CachedEntity{"match", id, "[]", noon, false, false}));
        // The opposite direction: a row first written with a UTF-8 id is found again by its text
        // id. If the two forms were stored differently, there would now be two rows.
        awaitTask(db.upsertEntity("match", id, "{}", noon));
        QCOMPARE(awaitTask(db.allOfType("match")).size(), 1);
    }

    void aBatchCopyWritesWhatTheBatchHeldWhenCopied()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        DatabaseBatch first;
        // Reserving room adds no entry, so the batch still counts as empty.
        first.reserve(8);
        QVERIFY(first.isEmpty());
        first.enqueueOperation("/teams", "team", "local_1", "POST", "create", "{\"nom\":\"A\"}");
        first.insertOrUpdate(CachedEntityValues::insert("team", "local_1", "{\"id\":-1}", noon));
        // From here the two are independent: the operation added to the copy brings it to three
        // entries, while the original stays at two.
        DatabaseBatch second = first;
        second.enqueueOperation("/teams/7", "team", "7", "PUT", "update", std::nullopt);
        QCOMPARE(first.size(), 2);
        QCOMPARE(second.size(), 3);

        awaitTask(db.write(first));
        QCOMPARE(awaitTask(db.pendingOps()).size(), 1);
        // The copy queues the first operation again and adds its own, which makes 1 + 2 = 3
        // operations. The cached row has the same key both times and is simply written over.
        awaitTask(db.write(second));

        const QList<PendingOperation> ops = awaitTask(db.pendingOps());
        QCOMPARE(ops.size(), 3);
        for (const PendingOperation &op : ops.first(2)) {
            QCOMPARE(op.endpoint, QStringLiteral("/teams"));
            QCOMPARE(op.payload, std::optional<QByteArray>("{\"nom\":\"A\"}"));
        }
        QCOMPARE(ops.at(2).endpoint, QStringLiteral("/teams/7"));
        QCOMPARE(ops.at(2).payload, std::nullopt);
        // The same queued operation, written through two batches, gives two rows with different
        // keys: copying a batch does not copy a key.
        QVERIFY(ops.at(0).idempotencyKey != ops.at(1).idempotencyKey);
        QCOMPARE(awaitTask(db.findOne("team", "local_1"))->data, QByteArray("{\"id\":-1}"));
    }

    void offlineWriteStoresOutboxAndOptimisticRowTogetherOrNeither()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // An offline creation has two halves, the operation to send later and the row to show
        // meanwhile. One without the other would be either a row that is not sent or a change that
        // the user cannot see.
        DatabaseBatch offlineCreate;
        offlineCreate.enqueueOperation("/teams", "team", "local_1", "POST", "create", "{\"nom\":\"A\"}");
        offlineCreate.insertOrUpdate(CachedEntityValues::insert("team", "local_1", "{\"id\":-1}", noon));
        awaitTask(db.write(offlineCreate));
        QCOMPARE(awaitTask(db.pendingOps()).size(), 1);
        QVERIFY(awaitTask(db.findOne("team", "local_1")));

        DatabaseBatch broken;
        broken.enqueueOperation("/teams", "team", "local_2", "POST", "create", "{}");
        broken.insertOrUpdate(CachedEntityValues::insert("team", "local_2", "{}", noon));
        broken.insertOrUpdate(CachedEntityValues::insert("team", "local_3", QByteArray(), noon)); // NULL data
        // The first two entries are valid and only the third fails, so the checks below show that
        // the earlier ones were undone. The one operation left is that of the successful batch
        // above.
        QVERIFY(runTask(db.write(broken)).threw<DatabaseError>());
        QCOMPARE(awaitTask(db.pendingOps()).size(), 1);
        QVERIFY(!awaitTask(db.findOne("team", "local_2")));
    }

    void batchReplacesTheOptimisticCopyAfterAReplay()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        const qint64 op = awaitTask(db.enqueueOperation("/teams", "team", "local_1", "POST", "create", "{}"));
        awaitTask(db.upsertEntity("team", "local_1", "{\"id\":-1}", noon));
        awaitTask(db.upsertEntity("team", "9", "{}", noon));

        // The provisional row is removed outright, while team 9 is only marked: it stays findable
        // with its flag set. The operation leaves the queue in the same transaction, so a replayed
        // operation does not remain queued beside the new state.
        DatabaseBatch replayed;
        replayed.removeOperation(op);
        replayed.removeEntity("team", "local_1");
        replayed.markDeletedLocally("team", "9");
        awaitTask(db.write(replayed));

        QVERIFY(awaitTask(db.pendingOps()).isEmpty());
        QVERIFY(!awaitTask(db.findOne("team", "local_1")));
        QVERIFY(awaitTask(db.findOne("team", "9"))->deletedLocally);
    }

    void plainStatementClearsTheCacheOnly()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        awaitTask(db.enqueueOperation("/teams", "team", "local_1", "POST", "create", "{}"));
        awaitTask(db.setLastSyncedAt("team", noon));

        // Clearing the cache must not lose work: the operations waiting to be sent and the
        // watermark live in other tables and stay.
        awaitTask(db.execute("DELETE FROM cached_entities"));

        QVERIFY(!awaitTask(db.findOne("team", "1")));
        QCOMPARE(awaitTask(db.pendingOps()).size(), 1);
        QVERIFY(awaitTask(db.lastSyncedAt("team")));
    }

    void sqlErrorsReachTheCaller()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // runTask() hands back the outcome instead of throwing, so both the type and the message
        // of the error can be examined.
        const auto outcome = runTask(db.execute("DELETE FROM no_such_table"));
        QVERIFY(outcome.threw<DatabaseError>());
        // The message has to name the table, which shows that the database's own explanation
        // reaches the caller.
        QVERIFY(QString::fromUtf8(outcome.errorAs<DatabaseError>()->what()).contains("no_such_table"));
        // The store goes on working after a failed statement.
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        QVERIFY(awaitTask(db.findOne("team", "1")));
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppDatabase)
#include "tst_app_database.moc"
