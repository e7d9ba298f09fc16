/*
 * Tests the repository base that sends changes to the server and falls back on the local store
 * when the server cannot be reached. ItemsRepository supplies the writes, and Fixture joins it to
 * a real store, a virtual clock and a loopback server or a closed port. A test usually seeds the
 * store or scripts an answer, runs one repository call, then checks three things: the result, the
 * cached row and the outbox. An online success caches the server's record, an offline write is
 * queued with its optimistic copy, and an error answered in JSON goes to the caller with nothing
 * queued.
 */
#include "core/database/local_first_repository.h"
#include "database_fixture.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"

#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;
using kelza::http::TransportError;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;

namespace {

// A record as the tests' repository serves it. Its reader is lenient on purpose, so
// that wrapped and unwrapped answers alike can be read; it rejects only a "name" that
// is not text.
struct Item
{
    qint64 id = 0;
    QString name;

    static Item fromJson(const boost::json::object &object)
    {
        // A missing id becomes 0 and a missing name an empty string. So an answer that was not
        // unwrapped still yields an Item, and shows up under the key "0".
        return Item{json::readIntOr(object, "id", 0), json::readOptionalString(object, "name").value_or(QString())};
    }
    static boost::json::object toJson(const Item &item)
    {
        return {{"id", item.id}, {"name", json::toJsonString(item.name)}};
    }
    bool operator==(const Item &) const = default;
};

// Ties the generic base to the entity type "team", the Item reader and writer, and a key made from
// the record's id. The base keeps a pointer to the clock, so the clock has to outlive the
// repository.
class ItemsRepository final : public LocalFirstRepository<Item>
{
public:
    ItemsRepository(AppDatabase &db, ApiClient &api, const Clock &clock)
        : LocalFirstRepository<Item>(
              db, api, QStringLiteral("team"), &Item::fromJson, &Item::toJson,
              [](const Item &item) { return QString::number(item.id); }, &clock)
    { }

    // Builds the optimistic record with a temporary id, while the request body holds the name
    // alone, so the temporary id never reaches the server. No entity id is passed, which leaves
    // the choice of a local key to mutate().
    QCoro::Task<Item> create(QString name)
    {
        boost::json::object local{{"id", localRecordId()}, {"name", json::toJsonString(name)}};
        auto creating = mutate(
            QStringLiteral("/teams"), "POST", QStringLiteral("create"), [local] { return local; }, std::nullopt,
            boost::json::value{{"name", json::toJsonString(name)}});
        // Dereferencing is allowed because the local copy is always supplied here; mutate() gives
        // an empty result for a delete or a write without a copy.
        co_return *co_await creating;
    }

    // One JSON object serves as both the optimistic copy and the request body, and the record's
    // own id is the key of the row to replace.
    QCoro::Task<Item> update(Item item)
    {
        const boost::json::object local = Item::toJson(item);
        auto updating = mutate(
            QStringLiteral("/teams/%1").arg(item.id), "PUT", QStringLiteral("update"), [local] { return local; },
            QString::number(item.id), boost::json::value(local));
        co_return *co_await updating;
    }

    QCoro::Task<std::optional<Item>> remove(qint64 id)
    {
        return mutate(
            QStringLiteral("/teams/%1").arg(id), "DELETE", QStringLiteral("delete"),
            [] { return boost::json::object(); }, QString::number(id), std::nullopt);
    }

    // An update whose local copy is left out.
    QCoro::Task<std::optional<Item>> updateWithoutCopy(qint64 id)
    {
        return mutate(
            QStringLiteral("/teams/%1").arg(id), "PUT", QStringLiteral("update"),
            []() -> std::optional<boost::json::object> { return std::nullopt; }, QString::number(id),
            boost::json::value{{"name", "Nouveau"}});
    }

    // An offline create whose optimistic record the reader rejects.
    QCoro::Task<std::optional<Item>> createUnreadable()
    {
        return mutate(
            QStringLiteral("/teams"), "POST", QStringLiteral("create"),
            [] {
                // A number as name makes Item::fromJson throw, so this error arises on the local
                // side and not from an answer.
                return boost::json::object{{"name", 5}};
            },
            std::nullopt, std::nullopt);
    }
};

// A repository over a store in a temporary folder and a client talking to the loopback
// server, or to a closed port when the server is to be unreachable.
struct Fixture
{
    // The initialisers follow the declaration order below: the client needs the server, and the
    // repository needs the store, the client and the clock. Moving a member could hand over an
    // object that is not built yet.
    explicit Fixture(bool reachable = true)
        : api(reachable ? test::loopbackApiClient(server) : test::refusedApiClient())
        , repository(files.database(), *api, clock)
    { }

    AppDatabase &db() { return files.database(); }
    QList<PendingOperation> outbox() { return test::awaitTask(db().pendingOps()); }
    // Looks up by cache key, not by the id inside the JSON, and also finds rows marked deleted.
    std::optional<CachedEntity> row(const QString &id) { return test::awaitTask(db().findOne("team", id)); }

    LoopbackServer server;
    test::VirtualClock clock;
    test::DatabaseFixture files;
    std::shared_ptr<ApiClient> api;
    ItemsRepository repository;
};

// Comparing parsed values instead of text keeps the checks free of member order and spacing.
boost::json::value jsonOf(const QByteArray &text)
{
    return json::parseJson(text);
}

} // namespace

class TstLocalFirstRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void onlineUpdateCachesTheServersRecord_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("cached");

        // A sole member that holds an object counts as a wrapper, whatever its name, and only the
        // inner record is cached.
        QTest::newRow("wrapped record") << QByteArray(R"({"team":{"id":7,"name":"Serveur"}})") << "7"
                                        << QByteArray(R"({"id":7,"name":"Serveur"})");
        QTest::newRow("bare record") << QByteArray(R"({"id":7,"name":"Serveur"})") << "7"
                                     << QByteArray(R"({"id":7,"name":"Serveur"})");
        // Two members, or one that holds a list as in the next row, are not a wrapper. The whole
        // answer is cached, and as it has no id the reader gives 0, hence the key "0".
        QTest::newRow("two members") << QByteArray(R"({"a":{},"b":1})") << "0" << QByteArray(R"({"a":{},"b":1})");
        QTest::newRow("one member holding a list")
            << QByteArray(R"({"a":[1,2]})") << "0" << QByteArray(R"({"a":[1,2]})");
    }

    void onlineUpdateCachesTheServersRecord()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, key);
        QFETCH(QByteArray, cached);
        Fixture f;
        f.server.setRoute("PUT", "/api/teams/7", ScriptedResponse::json(200, answer));

        // The names differ on purpose: "Local" is sent and "Serveur" comes back, so the checks
        // show which of the two was kept.
        const Item returned = test::awaitTask(f.repository.update(Item{7, "Local"}));

        QCOMPARE(returned, Item::fromJson(jsonOf(cached).as_object()));
        // The row is looked up under the id from the answer, which in the last two cases is not
        // the 7 that was requested.
        const std::optional<CachedEntity> row = f.row(key);
        QVERIFY(row);
        QCOMPARE(jsonOf(row->data), jsonOf(cached));
        QVERIFY(f.outbox().isEmpty());
        QCOMPARE(f.server.requestsTo("/api/teams/7").first().jsonBody(), jsonOf(R"({"id":7,"name":"Local"})"));
    }

    void onlineDeleteMarksTheRecordDeleted()
    {
        Fixture f;
        test::awaitTask(f.db().upsertEntity("team", "7", R"({"id":7,"name":"A"})", f.clock.now()));
        f.server.setRoute("DELETE", "/api/teams/7", ScriptedResponse::empty(204));

        QCOMPARE(test::awaitTask(f.repository.remove(7)), std::nullopt);

        // The list leaves out a record marked deleted, while a search by id still finds it with
        // its old data.
        QVERIFY(test::awaitTask(f.repository.all()).isEmpty());
        QCOMPARE(test::awaitTask(f.repository.findById(7)), std::optional<Item>(Item{7, "A"}));
        QVERIFY(f.row("7")->deletedLocally);
        QVERIFY(f.outbox().isEmpty());
    }

    void offlineCreateQueuesAndCachesTheOptimisticRecord_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("connection refused") << false;
        // A 503 with an HTML page must be handled like a refused connection: the write is queued
        // and the caller gets the optimistic record.
        QTest::newRow("503 with an HTML page") << true;
    }

    void offlineCreateQueuesAndCachesTheOptimisticRecord()
    {
        QFETCH(bool, reachable);
        Fixture f(reachable);
        f.server.setRoute("POST", "/api/teams", ScriptedResponse::html(503, "<html>Maintenance</html>"));
        QList<QList<Item>> deliveries;
        const Subscription watching =
            f.repository.watchAll().listen([&](const QList<Item> &items) { deliveries.append(items); });
        // Waiting for the first list before creating makes sure that the one checked at the end
        // was set off by the write.
        QTRY_COMPARE(deliveries.size(), 1);

        const Item created = test::awaitTask(f.repository.create("Nouvelle"));

        // The temporary id is the negated clock time in milliseconds, which keeps it apart from
        // positive ids.
        const qint64 expectedId = -f.clock.now().toMSecsSinceEpoch();
        QCOMPARE(created, (Item{expectedId, "Nouvelle"}));
        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 1);
        // An absent key turns into an empty string, so the next check fails cleanly instead of
        // reading an empty optional.
        const QString key = outbox.first().localEntityId.value_or(QString());
        QVERIFY(key.startsWith("local_"));
        // Skips the six characters of "local_"; the rest is a time in microseconds.
        const qint64 micros = key.mid(6).toLongLong();
        // The key must fall within the clock's current millisecond: at 5 ms, for example, from
        // 5000 up to but not including 6000.
        QVERIFY(micros >= f.clock.now().toMSecsSinceEpoch() * 1000);
        QVERIFY(micros < (f.clock.now().toMSecsSinceEpoch() + 1) * 1000);
        QCOMPARE(outbox.first().endpoint, "/teams");
        QCOMPARE(outbox.first().method, "POST");
        QCOMPARE(outbox.first().operation, "create");
        // The queued body is what the server is to receive later, so it has the name but not the
        // temporary id.
        QCOMPARE(jsonOf(*outbox.first().payload), jsonOf(R"({"name":"Nouvelle"})"));
        // The cached row uses the same key as the outbox entry, which links the queued change to
        // its optimistic record.
        QVERIFY(f.row(key));
        QTRY_COMPARE(deliveries.last(), QList<Item>{created});
    }

    void offlineCreatesGetKeysOfTheirOwn()
    {
        // Nothing moves the virtual clock between the two creates, so the time alone cannot tell
        // their keys apart. With equal keys the second row would replace the first, and the list
        // would hold one record instead of two.
        Fixture f(false);
        test::awaitTask(f.repository.create("Une"));
        test::awaitTask(f.repository.create("Deux"));

        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 2);
        QVERIFY(outbox.at(0).localEntityId != outbox.at(1).localEntityId);
        QCOMPARE(test::awaitTask(f.repository.all()).size(), 2);
    }

    void offlineUpdateReplacesTheCachedRecord()
    {
        Fixture f(false);
        // Seeded first, so the test shows an existing row being replaced and not a new one
        // appearing.
        test::awaitTask(f.db().upsertEntity("team", "7", R"({"id":7,"name":"Avant"})", f.clock.now()));

        QCOMPARE(test::awaitTask(f.repository.update(Item{7, "Après"})), (Item{7, "Après"}));

        QCOMPARE(test::awaitTask(f.repository.findById(7)), std::optional<Item>(Item{7, "Après"}));
        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 1);
        // A known record is queued under its own id; the "local_" form is for creates.
        QCOMPARE(outbox.first().localEntityId, std::optional<QString>("7"));
        QCOMPARE(outbox.first().endpoint, "/teams/7");
        QCOMPARE(outbox.first().method, "PUT");
    }

    void offlineDeleteQueuesAndMarksTheRecordDeleted()
    {
        Fixture f(false);
        test::awaitTask(f.db().upsertEntity("team", "7", R"({"id":7,"name":"A"})", f.clock.now()));

        QCOMPARE(test::awaitTask(f.repository.remove(7)), std::nullopt);

        // The row stays in the store with its mark, so the delete shows locally at once while the
        // request waits in the outbox.
        QVERIFY(f.row("7")->deletedLocally);
        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 1);
        QCOMPARE(outbox.first().method, "DELETE");
        QCOMPARE(outbox.first().payload, std::nullopt);
    }

    // The change is queued before its local copy is built: a copy the reader refuses
    // leaves the outbox row alone in the store, and the reader's error then passes.
    void offlineWriteWithAnUnreadableRecordIsStillQueued()
    {
        Fixture f(false);
        // runTask() captures the error instead of letting it escape, so the store can still be
        // examined after the failure.
        const auto outcome = test::runTask(f.repository.createUnreadable());
        QVERIFY(outcome.threw<json::JsonTypeError>());
        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 1);
        QCOMPARE(outbox.first().method, "POST");
        QVERIFY(test::awaitTask(f.db().allOfType("team")).isEmpty());
    }

    // A write without local copy: queued, nothing cached, none returned.
    void offlineWriteWithoutLocalCopyIsQueuedAlone()
    {
        Fixture f(false);
        // The call counts as a success although its value is empty: success is checked first, then
        // the missing record.
        const auto outcome = test::runTask(f.repository.updateWithoutCopy(7));
        QVERIFY(outcome.succeeded());
        QCOMPARE(*outcome.value, std::nullopt);
        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 1);
        QCOMPARE(outbox.first().localEntityId, "7");
        QCOMPARE(f.row("7"), std::nullopt);
    }

    void jsonErrorAnswerReachesTheCallerAndQueuesNothing()
    {
        Fixture f;
        // Unlike the 503 page above, a 422 with a JSON body is an answer from the server itself.
        // Queuing the same request would only repeat the refusal, so the error goes to the caller
        // and the optimistic record is not stored.
        f.server.setRoute("POST", "/api/teams",
                          ScriptedResponse::json(422, R"({"message":"Nom requis","errors":{"name":["x"]}})"));

        const auto outcome = test::runTask(f.repository.create("X"));

        const std::optional<TransportError> error = outcome.errorAs<TransportError>();
        QVERIFY(error);
        QCOMPARE(error->response()->statusCode, 422);
        QVERIFY(f.outbox().isEmpty());
        QVERIFY(test::awaitTask(f.db().allOfType("team")).isEmpty());
    }

    void successAnswerThatIsNotAnObjectFailsAndQueuesNothing()
    {
        Fixture f;
        // The server did answer, so a body of the wrong shape is a type error and not a sign of
        // being offline; neither the outbox nor the cache may change.
        f.server.setRoute("POST", "/api/teams", ScriptedResponse::json(200, "[1,2]"));

        const auto outcome = test::runTask(f.repository.create("X"));

        QVERIFY(outcome.threw<json::JsonTypeError>());
        QVERIFY(f.outbox().isEmpty());
        QVERIFY(test::awaitTask(f.db().allOfType("team")).isEmpty());
    }

    void fetchAndCacheCachesTheUnwrappedRecord()
    {
        Fixture f;
        f.server.setRoute("GET", "/api/teams/9", ScriptedResponse::json(200, R"({"data":{"id":9,"name":"Neuf"}})"));

        // The repository takes the path without the /api prefix that the server sees. The row's
        // key comes from the id in the unwrapped record, not from the path.
        QCOMPARE(test::awaitTask(f.repository.fetchAndCache("/teams/9")), (Item{9, "Neuf"}));
        QCOMPARE(jsonOf(f.row("9")->data), jsonOf(R"({"id":9,"name":"Neuf"})"));
    }

    void fetchAndCachePassesTransportErrorsOn()
    {
        Fixture f;
        f.server.setRoute("GET", "/api/teams/9", ScriptedResponse::json(404, R"({"message":"Introuvable"})"));

        const auto outcome = test::runTask(f.repository.fetchAndCache("/teams/9"));

        // A read has no offline fallback here: the status reaches the caller, and no row is left
        // behind for the failed request.
        QCOMPARE(outcome.errorAs<TransportError>()->response()->statusCode, 404);
        QCOMPARE(f.row("9"), std::nullopt);
    }

    void readsComeFromTheCacheOnly()
    {
        Fixture f(false);
        // Dated a minute earlier than record 2, so the expected order, newest first, differs from
        // the order of the ids.
        test::awaitTask(f.db().upsertEntity("team", "1", R"({"id":1,"name":"Ancienne"})", f.clock.now().addSecs(-60)));
        test::awaitTask(f.db().upsertEntity("team", "2", R"({"id":2,"name":"Récente"})", f.clock.now()));
        test::awaitTask(f.db().upsertEntity("match", "3", R"({"id":3})", f.clock.now()));

        QCOMPARE(test::awaitTask(f.repository.all()), (QList<Item>{{2, "Récente"}, {1, "Ancienne"}}));
        // A row with key 3 exists, but as a "match"; lookups are limited to the repository's own
        // type.
        QCOMPARE(test::awaitTask(f.repository.findById(3)), std::nullopt);
        QCOMPARE(f.server.requests().size(), 0);
    }

    void rowsThatCannotBeDecodedAreLeftOutOfTheLists_data()
    {
        QTest::addColumn<QByteArray>("data");
        // The four cases fail at different points: the first two while parsing, the third because
        // the value is no object, the last in Item::fromJson.
        QTest::newRow("truncated text") << QByteArray(R"({"id":2,"name":)");
        QTest::newRow("infinity written by an older version") << QByteArray(R"({"id":2,"name":"B","score":Infinity})");
        QTest::newRow("not an object") << QByteArray("[2]");
        QTest::newRow("refused by the reader") << QByteArray(R"({"id":2,"name":5})");
    }
    void rowsThatCannotBeDecodedAreLeftOutOfTheLists()
    {
        QFETCH(QByteArray, data);
        Fixture f;
        test::awaitTask(f.db().upsertEntity("team", "1", R"({"id":1,"name":"Un"})", f.clock.now().addSecs(-2)));
        // Dated between the two good rows, so the bad one sits in the middle of the list and the
        // rows on both sides of it must survive.
        test::awaitTask(f.db().upsertEntity("team", "2", data, f.clock.now().addSecs(-1)));
        test::awaitTask(f.db().upsertEntity("team", "3", R"({"id":3,"name":"Trois"})", f.clock.now()));
        QList<QList<Item>> deliveries;
        std::exception_ptr streamError;
        const Subscription watching =
            f.repository.watchAll().listen([&](const QList<Item> &items) { deliveries.append(items); },
                                           [&](std::exception_ptr error) { streamError = error; });

        const QList<Item> shown{{3, "Trois"}, {1, "Un"}};
        QCOMPARE(test::awaitTask(f.repository.all()), shown);
        // The writes above may be answered by one more list: every list is the same.
        QTRY_VERIFY(!deliveries.isEmpty());
        for (const QList<Item> &delivered : std::as_const(deliveries))
            QCOMPARE(delivered, shown);
        // A bad row must not end up as a stream error either, as that would cost the watcher the
        // good rows as well.
        QVERIFY(!streamError);
        // Asked for by itself, the row still fails.
        QVERIFY(test::runTask(f.repository.findById(2)).threw<std::exception>());
    }

    void recordsHoldingNumbersBeyondADoubleAreCachedAndListed()
    {
        // 1e400 reads as an infinity and 0e400 as NaN: both are cached as null.
        Fixture f;
        // The largest double is about 1.8e308, so 1e400 does not fit. Record 3 has no such number
        // and serves as a control.
        const boost::json::value page = jsonOf(
            R"([{"id":1,"name":"Un","score":1e400},{"id":2,"name":"Deux","ratio":0e400},{"id":3,"name":"Trois"}])");
        for (const boost::json::value &record : page.as_array()) {
            const qint64 id = record.at("id").as_int64();
            // The write goes through serializeJson() because JSON has no form for an infinity or
            // NaN; the null it writes keeps the stored text readable. Adding the id in seconds
            // makes record 3 the newest, hence the order 3, 2, 1 below.
            test::awaitTask(f.db().upsertEntity("team", QString::number(id), json::serializeJson(record),
                                                f.clock.now().addSecs(id)));
        }

        QCOMPARE(test::awaitTask(f.repository.all()), (QList<Item>{{3, "Trois"}, {2, "Deux"}, {1, "Un"}}));
        QCOMPARE(jsonOf(f.row("1")->data), jsonOf(R"({"id":1,"name":"Un","score":null})"));
        QCOMPARE(jsonOf(f.row("2")->data), jsonOf(R"({"id":2,"name":"Deux","ratio":null})"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the class.
KELZA_TEST_GUILESS_MAIN(TstLocalFirstRepository)
#include "tst_local_first_repository.moc"
