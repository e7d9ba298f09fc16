/*
 * Exercises the streams from watchAllOfType(): a first list on listening, a fresh one after table
 * writes, and silence after a cancel or the end of the database. Each test writes through
 * AppDatabase, lets the worker finish with settle(), then compares what a Listener recorded. Lists
 * travel back to this thread through the event loop, which is why most checks retry instead of
 * comparing at once.
 */
#include "core/database/app_database.h"
#include "database_fixture.h"
#include "platform/storage/database_error.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

// Listens to a stream and records what it delivers.
struct Listener
{
    // Both callbacks capture this, so a Listener must stay at its address while subscribed; a copy
    // or move would leave them writing to the old object.
    explicit Listener(const Stream<QList<CachedEntity>> &stream)
        : subscription(stream.listen([this](const QList<CachedEntity> &rows) { lists << ids(rows); },
                                     [this](std::exception_ptr) { ++failures; }))
    { }

    // Reduces rows to their ids and keeps their order, so a comparison checks the sorting as well
    // as the content.
    static QStringList ids(const QList<CachedEntity> &rows)
    {
        QStringList result;
        for (const CachedEntity &row : rows) {
            result << row.entityId;
        }
        return result;
    }

    QList<QStringList> lists;
    int failures = 0;
    // Declared last on purpose: members are built in this order and destroyed in reverse, so lists
    // and failures exist before listening starts and outlast the subscription.
    Subscription subscription;
};

// Lets the worker finish every read already asked of it; their lists may still be on
// their way to this thread, so checks that follow use QTRY_COMPARE.
void settle(AppDatabase &db)
{
    awaitTask(db.pendingOps());
}

} // namespace

class TestAppDatabaseWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void deliversTheCurrentListThenAgainAfterAWriteOfAnyType()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("news", "1", "{}", noon));
        const auto stream = db.watchAllOfType("news");
        Listener news(stream);
        settle(db);
        QTRY_COMPARE(news.lists, QList<QStringList>({{"1"}}));

        // A write of another type still triggers a new read of the news, which is why the same
        // list {"1"} is expected twice.
        awaitTask(db.upsertEntity("team", "5", "{}", noon));
        settle(db);
        QTRY_COMPARE(news.lists, QList<QStringList>({{"1"}, {"1"}}));

        awaitTask(db.upsertEntity("news", "2", "{}", noon.addSecs(1)));
        awaitTask(db.markDeletedLocally("news", "1"));
        settle(db);
        // Only the last list is compared, as the two writes may lead to one or two deliveries.
        // Record 1 is still stored but marked deleted, so the list leaves it out.
        QTRY_COMPARE(news.lists.last(), QStringList({"2"}));
    }

    // Both ways of filling a batch, a value set or a record with a UTF-8 id, must lead to the same
    // lists.
    void aBatchNotifiesOnceAndAnOutboxWriteNotAtAll_data()
    {
        QTest::addColumn<bool>("utf8Ids");
        QTest::newRow("value sets") << false;
        QTest::newRow("records with UTF-8 ids") << true;
    }
    void aBatchNotifiesOnceAndAnOutboxWriteNotAtAll()
    {
        QFETCH(bool, utf8Ids);
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        const auto stream = db.watchAllOfType("team");
        Listener teams(stream);
        settle(db);

        DatabaseBatch page;
        for (int i = 1; i <= 2; ++i) {
            if (utf8Ids)
                page.insertOrUpdateRecord("team", QByteArray::number(i), "{}", noon.addSecs(i - 1));
            else
                page.insertOrUpdate(CachedEntityValues::insert("team", QString::number(i), "{}", noon.addSecs(i - 1)));
        }
        awaitTask(db.write(page));
        awaitTask(db.enqueueOperation("/teams", "team", "local_1", "POST", "create", "{}"));
        settle(db);

        // Two lists in all: the empty one from listening and one for the whole batch. Record 2 is
        // one second newer than record 1, so it comes first. A third list would mean that the
        // outbox write had notified too.
        QTRY_COMPARE(teams.lists, QList<QStringList>({{}, {"2", "1"}}));
    }

    void plainStatementIsNotSeenUntilTheNextTableWrite()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        const auto stream = db.watchAllOfType("team");
        Listener teams(stream);
        settle(db);

        // execute() changes the table without telling the watchers, so the listener still holds
        // {"1"} although the row is gone.
        awaitTask(db.execute("DELETE FROM cached_entities"));
        settle(db);
        QTRY_COMPARE(teams.lists, QList<QStringList>({{"1"}}));

        // The news write makes the team stream read again, and only this read brings the earlier
        // deletion to light as an empty list.
        awaitTask(db.upsertEntity("news", "9", "{}", noon));
        settle(db);
        QTRY_COMPARE(teams.lists, QList<QStringList>({{"1"}, {}}));
    }

    void writesDuringAReadEndWithTheFreshList()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        const auto stream = db.watchAllOfType("team");
        Listener teams(stream);
        std::vector<QCoro::Task<>> writes;
        for (int i = 0; i < 10; ++i) {
            // The ten writes are asked for without waiting in between, so they can overlap the
            // reads they set off.
            writes.push_back(db.upsertEntity("team", QString::number(i), "{}", noon.addSecs(i)));
        }
        for (auto &write : writes) {
            awaitTask(std::move(write));
        }
        settle(db);
        // The second round covers a read that was asked for only while the first round was
        // waiting.
        settle(db);

        QTRY_VERIFY(!teams.lists.isEmpty() && teams.lists.last().size() == 10);
        // Writes may share a read, so the exact number is open; the upper bound is the first list
        // plus one for each of the ten writes.
        QVERIFY(teams.lists.size() <= 11);
    }

    void everyListenerGetsTheCurrentListFirst()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        const auto stream = db.watchAllOfType("team");
        Listener first(stream);
        settle(db);
        awaitTask(db.upsertEntity("team", "2", "{}", noon.addSecs(1)));
        // Joins after the second write, so its first list is already {"2", "1"}. Its arrival must
        // not send the first listener a third list.
        Listener second(stream);
        settle(db);

        QTRY_COMPARE(first.lists, QList<QStringList>({{"1"}, {"2", "1"}}));
        QTRY_COMPARE(second.lists, QList<QStringList>({{"2", "1"}}));
    }

    void endsWithItsSubscriptionEvenInsideADelivery()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        int deliveries = 0;
        // Captured by reference so that the callback can cancel its own subscription. This relies
        // on the first delivery coming after listen() has returned and the assignment is done.
        Subscription subscription;
        subscription = db.watchAllOfType("team").listen([&](const QList<CachedEntity> &) {
            ++deliveries;
            subscription.cancel();
        });
        settle(db);
        awaitTask(db.upsertEntity("team", "1", "{}", noon));
        settle(db);
        QTRY_COMPARE(deliveries, 1);

        Listener ended(db.watchAllOfType("team"));
        // Cancelled before control returns to the event loop, so not even the first list may
        // arrive.
        ended.subscription.cancel();
        awaitTask(db.upsertEntity("team", "2", "{}", noon));
        settle(db);
        QVERIFY(ended.lists.isEmpty());
    }

    void aListenerOutlivingTheDatabaseHearsNothingMore()
    {
        // Held by pointer so that the database can be destroyed in mid-test while the stream and
        // its listener live on.
        auto fixture = std::make_unique<DatabaseFixture>();
        const auto stream = fixture->database().watchAllOfType("team");
        Listener teams(stream);
        settle(fixture->database());
        QTRY_COMPARE(teams.lists.size(), 1);
        fixture.reset();
        QCOMPARE(teams.lists.size(), 1);
        // Cancelling has to work without the database. A new listener on the orphaned stream is
        // then told of a failure within listen() itself, as the plain QCOMPARE below does not
        // wait.
        teams.subscription.cancel();
        Listener late(stream);
        QCOMPARE(late.failures, 1);
    }

    void aFailedReadIsDelivered()
    {
        DatabaseFixture fixture;
        AppDatabase &db = fixture.database();
        // Closing comes before listening, so the very first read fails and must reach the error
        // callback instead of passing for an empty list.
        db.close();
        const auto stream = db.watchAllOfType("team");
        Listener teams(stream);
        QTRY_COMPARE(teams.failures, 1);
        QVERIFY(teams.lists.isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppDatabaseWatch)
#include "tst_app_database_watch.moc"
