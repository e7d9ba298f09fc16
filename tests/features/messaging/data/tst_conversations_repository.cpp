/*
 * Tests the conversations repository against a loopback server and a database in a temporary
 * folder, or against a closed port for the offline cases. A test builds a ConversationsFixture,
 * scripts the routes it needs, runs a repository task to its end, then inspects the recorded
 * requests, the cached groups and the queue of pending operations. awaitTask serves where success
 * is expected, runTask where the error itself is examined. The guarded operations turn transport
 * errors into Failure; create instead queues the group when the server cannot be reached and lets
 * a refusal through unchanged.
 */
#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/messaging/data/conversations_repository.h"
#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/repository_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_clock.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// The repository over a store in a temporary folder and a client of the loopback server
// (or of a closed port).
struct ConversationsFixture : test::RepositoryFixture
{
    // The base is built first, so the database, client and clock exist by the time the repository
    // is given them, and they are destroyed after it. With reachable false, requests go to the
    // closed port.
    explicit ConversationsFixture(bool reachable = true)
        : RepositoryFixture(reachable)
        , repository(database, *api, &clock)
    { }

    // Reads the database itself and not through the repository, so tests see what was stored, not
    // what was returned.
    QList<CachedEntity> cachedGroups()
    {
        return test::awaitTask(database.allOfType(ConversationsRepository::entityTypeName));
    }

    ConversationsRepository repository;
};

// Runs one operation of the repository by name, its result dropped.
QCoro::Task<> runConversationsOperation(ConversationsRepository &repository, QString operation)
{
    // The arguments are fixed here and the expected paths and bodies in the data rows repeat them:
    // group 7, user 12, role 2. An unknown name falls through to create. As this is a coroutine,
    // the repository passed by reference must outlive the task, while operation is copied into it.
    if (operation == u"mine")
        co_await repository.mine();
    else if (operation == u"discover")
        co_await repository.discover(QStringLiteral("staff"), false);
    else if (operation == u"fetchDetail")
        co_await repository.fetchDetail(7);
    else if (operation == u"addUser")
        co_await repository.addUser(7, 12);
    else if (operation == u"setMemberStatus")
        co_await repository.setMemberStatus(7, 12, 2);
    else if (operation == u"join")
        co_await repository.join(7);
    else if (operation == u"leave")
        co_await repository.leave(7);
    else if (operation == u"updateGroup")
        co_await repository.updateGroup(7, QStringLiteral("Staff"), QString(), QStringLiteral("prive"));
    else
        co_await repository.create(QStringLiteral("Staff"), QStringLiteral("Entraînements"), QStringLiteral("prive"));
}

// Served bare, inside a data list or under a conversation key, depending on the test. statut is a
// number, so comparing the result with "1" also covers the conversion to text.
const QByteArray groupSeven = R"({"id":7,"id_utilisateur":2,"sujet":"Staff","statut":1})";

} // namespace

class TestConversationsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void requestOfEachOperation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("answer");

        // The paths carry the /api prefix as the server sees it; the endpoint of a queued
        // operation goes without it.
        QTest::newRow("mine") << "mine" << QByteArray("GET") << "/api/conversations"
                              << "" << QByteArray() << QByteArray(R"({"data":[]})");
        QTest::newRow("discover") << "discover" << QByteArray("GET") << "/api/conversations/discover"
                                  << "search=staff&order=asc" << QByteArray() << QByteArray(R"({"data":[]})");
        QTest::newRow("fetchDetail") << "fetchDetail" << QByteArray("GET") << "/api/conversations/7"
                                     << "" << QByteArray() << groupSeven;
        QTest::newRow("addUser") << "addUser" << QByteArray("POST") << "/api/conversations/7/users"
                                 << "" << QByteArray(R"({"id_utilisateur":12})") << QByteArray("{}");
        QTest::newRow("setMemberStatus") << "setMemberStatus" << QByteArray("PUT") << "/api/conversations/7/users/12"
                                         << "" << QByteArray(R"({"statut":2})") << QByteArray("{}");
        QTest::newRow("join") << "join" << QByteArray("POST") << "/api/conversations/7/join"
                              << "" << QByteArray() << QByteArray("{}");
        QTest::newRow("leave") << "leave" << QByteArray("POST") << "/api/conversations/7/leave"
                               << "" << QByteArray() << QByteArray("{}");
        // An update sends an empty description as it stands, whereas create leaves it out, as
        // createCachesTheServersGroup checks.
        QTest::newRow("updateGroup, empty description sent")
            << "updateGroup" << QByteArray("PUT") << "/api/conversations/7"
            << "" << QByteArray(R"({"sujet":"Staff","description":"","type":"prive"})") << QByteArray("{}");
        QTest::newRow("create") << "create" << QByteArray("POST") << "/api/conversations"
                                << "" << QByteArray(R"({"sujet":"Staff","description":"Entraînements","type":"prive"})")
                                << groupSeven;
    }
    void requestOfEachOperation()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, answer);
        ConversationsFixture f;
        // Only the expected method and path are scripted. A request to another route would be
        // answered with 404, as in the test of the guarded operations.
        f.server.setRoute(method, path, ScriptedResponse::json(200, answer));
        test::awaitTask(runConversationsOperation(f.repository, operation));
        const auto requests = f.server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, method);
        QCOMPARE(requests.first().path, path);
        QCOMPARE(requests.first().query.query(QUrl::FullyEncoded), query);
        QCOMPARE(requests.first().body, body);
    }

    void discoverQueries_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("query");
        // An empty search leaves the parameter out, while order is sent in each row. Blanks count
        // as text: " a " goes out as %20a%20.
        QTest::newRow("empty search, ascending") << "" << false << "order=asc";
        QTest::newRow("empty search, descending") << "" << true << "order=desc";
        QTest::newRow("search, descending") << "Parents" << true << "search=Parents&order=desc";
        QTest::newRow("blanks sent untrimmed") << " a " << false << "search=%20a%20&order=asc";
    }
    void discoverQueries()
    {
        QFETCH(QString, search);
        QFETCH(bool, descending);
        QFETCH(QString, query);
        ConversationsFixture f;
        f.server.setRoute("GET", QStringLiteral("/api/conversations/discover"),
                          ScriptedResponse::json(200, "{\"data\":[" + groupSeven + "]}"));
        const QList<Conversation> found = test::awaitTask(f.repository.discover(search, descending));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().statut, std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(f.server.requests().first().query.query(QUrl::FullyEncoded), query);
    }

    void listsWithoutData_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // A missing data key and a null one both give an empty list, for mine as for discover, and
        // no error.
        QTest::newRow("no data") << QByteArray(R"({"current_page":1})");
        QTest::newRow("null data") << QByteArray(R"({"data":null})");
    }
    void listsWithoutData()
    {
        QFETCH(QByteArray, answer);
        ConversationsFixture f;
        f.server.setRoute("GET", QStringLiteral("/api/conversations"), ScriptedResponse::json(200, answer));
        f.server.setRoute("GET", QStringLiteral("/api/conversations/discover"), ScriptedResponse::json(200, answer));
        QVERIFY(test::awaitTask(f.repository.mine()).isEmpty());
        QVERIFY(test::awaitTask(f.repository.discover(QString(), false)).isEmpty());
    }

    void malformedAnswersPassAsReadingErrors()
    {
        ConversationsFixture f;
        // The element 4 is not an object. The whole list fails, and group 7, though valid, is not
        // returned.
        f.server.setRoute("GET", QStringLiteral("/api/conversations"),
                          ScriptedResponse::json(200, R"({"data":[{"id":7,"id_utilisateur":2},4]})"));
        QVERIFY(test::runTask(f.repository.mine()).threw<json::JsonTypeError>());
        // An empty body with status 200 counts as a wrong kind of JSON, so it ends in the same
        // error as the malformed list.
        f.server.setRoute("GET", QStringLiteral("/api/conversations/7"), ScriptedResponse::empty(200));
        QVERIFY(test::runTask(f.repository.fetchDetail(7)).threw<json::JsonTypeError>());
    }

    void guardedOperationsTurnTransportErrorsIntoFailures_data()
    {
        QTest::addColumn<QString>("operation");
        // create is absent from this list: offline it succeeds with a queued group, and a refusal
        // reaches its caller as a TransportError, as its own tests below show.
        for (const char *operation :
             {"mine", "discover", "fetchDetail", "addUser", "setMemberStatus", "join", "leave", "updateGroup"})
            QTest::newRow(operation) << QString::fromLatin1(operation);
    }
    void guardedOperationsTurnTransportErrorsIntoFailures()
    {
        QFETCH(QString, operation);
        ConversationsFixture offline(false);
        const auto unreachable = test::runTask(runConversationsOperation(offline.repository, operation));
        QCOMPARE(unreachable.errorAs<Failure>()->message(),
                 QStringLiteral("Pas de connexion au serveur. Mode hors-ligne activé."));

        // No route is scripted, so the server answers 404 to each operation, and the Failure has
        // to carry that status.
        ConversationsFixture refused;
        const auto answered = test::runTask(runConversationsOperation(refused.repository, operation));
        QCOMPARE(answered.errorAs<Failure>()->statusCode(), 404);
    }

    void fetchDetailLeavesTheCache()
    {
        ConversationsFixture f;
        // Dated a minute before the clock, so an entry rewritten at the current time would carry
        // another date than the one in the snapshot.
        test::awaitTask(f.database.upsertEntity(ConversationsRepository::entityTypeName, QStringLiteral("7"),
                                                R"({"id":7,"id_utilisateur":2,"sujet":"Ancien"})",
                                                f.clock.now().addSecs(-60)));
        const QList<CachedEntity> before = f.cachedGroups();
        f.server.setRoute("GET", QStringLiteral("/api/conversations/7"), ScriptedResponse::json(200, groupSeven));
        f.server.setRoute("GET", QStringLiteral("/api/conversations/8"),
                          ScriptedResponse::json(200, R"({"id":8,"id_utilisateur":2})"));
        // Group 7 is cached under an old subject and group 8 is not cached. The fetch returns the
        // server's Staff but must neither refresh the first entry nor add the second.
        QCOMPARE(test::awaitTask(f.repository.fetchDetail(7)).sujet, std::optional<QString>(QStringLiteral("Staff")));
        test::awaitTask(f.repository.fetchDetail(8));
        QCOMPARE(f.cachedGroups(), before);
    }

    void updateGroupLeavesTheCache()
    {
        ConversationsFixture f;
        test::awaitTask(f.database.upsertEntity(ConversationsRepository::entityTypeName, QStringLiteral("7"),
                                                groupSeven, f.clock.now().addSecs(-60)));
        const QList<CachedEntity> before = f.cachedGroups();
        // The answer holds no group to store, and the values sent are not written locally either:
        // the cached subject stays Staff although the update says Nouveau.
        f.server.setRoute("PUT", QStringLiteral("/api/conversations/7"), ScriptedResponse::json(200, "{}"));
        test::awaitTask(
            f.repository.updateGroup(7, QStringLiteral("Nouveau"), QStringLiteral("d"), QStringLiteral("public")));
        QCOMPARE(f.cachedGroups(), before);
    }

    void createCachesTheServersGroup()
    {
        ConversationsFixture f;
        f.server.setRoute("POST", QStringLiteral("/api/conversations"),
                          ScriptedResponse::json(201, R"({"conversation":)" + groupSeven + "}"));
        const Conversation created =
            test::awaitTask(f.repository.create(QStringLiteral("Staff"), QString(), QStringLiteral("prive")));
        QCOMPARE(created.id, 7);
        QCOMPARE(f.server.requests().first().body, QByteArray(R"({"sujet":"Staff","type":"prive"})"));
        const QList<CachedEntity> cached = f.cachedGroups();
        QCOMPARE(cached.size(), 1);
        // The entry is keyed by the server's id as text, without the local_ prefix of offline
        // groups, and nothing waits in the queue.
        QCOMPARE(cached.first().entityId, QStringLiteral("7"));
        QVERIFY(test::awaitTask(f.database.pendingOps()).isEmpty());
    }

    void createOfflineQueuesTheGroup()
    {
        ConversationsFixture f(false);
        const Conversation created =
            test::awaitTask(f.repository.create(QStringLiteral("Nouveau groupe"), QString(), QStringLiteral("public")));
        // The provisional id is the negated clock time in milliseconds; the sign keeps it apart
        // from server ids such as 7. The exact comparison works because the repository reads the
        // same virtual clock as the test.
        QCOMPARE(created.id, -f.clock.now().toMSecsSinceEpoch());
        QCOMPARE(created.idUtilisateur, 0);
        QCOMPARE(created.statut, std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(created.description, std::optional<QString>(QString()));
        QVERIFY(created.isPublic());

        const QList<PendingOperation> queued = test::awaitTask(f.database.pendingOps());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().operation, QStringLiteral("create"));
        QCOMPARE(queued.first().method, QStringLiteral("POST"));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/conversations"));
        QCOMPARE(queued.first().entityType, QStringLiteral("conversation"));
        // The queued payload leaves the empty description out, like the online request, while the
        // returned and the cached group keep it as an empty text.
        QCOMPARE(queued.first().payload, QByteArray(R"({"sujet":"Nouveau groupe","type":"public"})"));

        const QList<CachedEntity> cached = f.cachedGroups();
        QCOMPARE(cached.size(), 1);
        QVERIFY(cached.first().entityId.startsWith(QStringLiteral("local_")));
        // This shared key ties the queued operation to the cached group. value_or turns an absent
        // key into an empty text, which cannot equal one that starts with local_, so a missing
        // link fails here.
        QCOMPARE(cached.first().entityId, queued.first().localEntityId.value_or(QString()));
        // Compared as text, so the order of the keys counts. The entry has these six keys only,
        // without the nulls that toJson writes for absent fields.
        QCOMPARE(QByteArray(cached.first().data),
                 QByteArray(R"({"id":)" + QByteArray::number(created.id) +
                            R"(,"id_utilisateur":0,"sujet":"Nouveau groupe","description":"","type":"public",)"
                            R"("statut":"1"})"));
    }

    void createRefusedByTheServerReachesTheCallerUnconverted()
    {
        ConversationsFixture f;
        f.server.setRoute("POST", QStringLiteral("/api/conversations"),
                          ScriptedResponse::json(422,
                                                 R"({"message":"Le sujet est obligatoire.",)"
                                                 R"("errors":{"sujet":["Le sujet est obligatoire."]}})"));
        // A 422 is an answer, not a lost connection, so nothing is cached or queued. The error
        // stays a TransportError, which code calling create has to expect besides a Failure.
        const auto outcome = test::runTask(f.repository.create(QString(), QString(), QStringLiteral("prive")));
        QVERIFY(outcome.threw<http::TransportError>());
        QVERIFY(!outcome.threw<Failure>());
        QVERIFY(f.cachedGroups().isEmpty());
        QVERIFY(test::awaitTask(f.database.pendingOps()).isEmpty());
    }

    void declaresItsResource()
    {
        // syncResource is static and needs no repository. Its entity type and endpoint equal those
        // of the operation that create queues offline.
        const SyncableResource resource = ConversationsRepository::syncResource();
        QCOMPARE(resource.entityType, QStringLiteral("conversation"));
        QCOMPARE(resource.endpoint, QStringLiteral("/conversations"));
        QCOMPARE(resource.idKey, QStringLiteral("id"));
        QCOMPARE(resource.updatedAtKey, QStringLiteral("updated_at"));
        QVERIFY(!resource.onNewItems);
        // parsePage is given the whole page object, not its data list, and picks the elements out
        // itself.
        const auto page = resource.parsePage(json::parseJson(R"({"data":[{"id":1}],"total":1})").as_object());
        QCOMPARE(page.size(), 1);
    }
};

KELZA_TEST_GUILESS_MAIN(TestConversationsRepository)
#include "tst_conversations_repository.moc"
