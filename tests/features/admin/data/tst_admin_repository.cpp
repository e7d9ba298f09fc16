/*
 * Exercises AdminRepository over HTTP against a scripted loopback server, checking both the
 * requests it sends and how it turns answers into values or exceptions. Most tests are
 * table-driven: a row carries a call or a scripted answer, and the slot of the same name builds a
 * fresh fixture, scripts the routes, runs the call and then inspects the result or the recorded
 * requests. Routes have to be set before the call runs. awaitTask serves calls that should
 * succeed, while runTask captures an outcome that may be an exception. Lists and the dashboard
 * must have their content at the top level, but single records may also arrive wrapped in "data".
 */
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/admin/data/admin_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

#include <functional>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

using AdminCall = std::function<QCoro::Task<>(AdminRepository &)>;
using QueryItems = QMap<QString, QString>;

// Reduces list calls with different result types to one task type without a value, so that a
// single AdminCall column can hold them all. The task is taken by value to live in the coroutine
// frame; a reference to the caller's temporary would dangle once this coroutine suspends.
template<typename T>
QCoro::Task<> discarded(QCoro::Task<T> task)
{
    // Awaiting drops the value but still lets an exception from the call through to whoever awaits
    // this task.
    co_await std::move(task);
}

// A valid page without rows, so that tests interested in the request alone get an answer the
// repository can read.
const QByteArray emptyPage = R"({"data": [], "current_page": 1, "last_page": 1, "total": 0, "per_page": 15})";

// Ties a server, a client and a repository together for one test or table row. A new fixture per
// row starts with an empty request log, which the exact request counts below depend on.
struct AdminFixture
{
    // With reachable set to false the client comes from refusedApiClient and is not given the
    // server, so the routes set here play no part in the calls.
    explicit AdminFixture(bool reachable = true)
        : api(reachable ? test::loopbackApiClient(server) : test::refusedApiClient())
        , repository(*api)
    {
        // Gives the four list routes a default answer. A test that needs another one calls
        // setRoute again for the same method and path, which replaces it.
        for (const char *table : {"users", "teams", "fields", "competitions"})
            server.setRoute("GET", QStringLiteral("/api/admin/%1").arg(QLatin1String(table)),
                            ScriptedResponse::json(200, emptyPage));
    }

    // The declaration order matters: members are initialised from top to bottom, and the client
    // needs the server just as the repository needs the client. Destruction runs the other way, so
    // the server outlives both of its users.
    test::LoopbackServer server;
    std::shared_ptr<ApiClient> api;
    AdminRepository repository;
};

} // namespace

// Lets AdminCall be used as a test data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(AdminCall)

class TestAdminRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the first test, so the environment is ready before a
    // fixture creates its server and client.
    void initTestCase() { test::prepareTestEnvironment(); }

    // The expected query is the complete set of parameters, defaults included, so an extra or a
    // missing one fails the row. The default page size differs by list: 15 for users and teams, 12
    // for fields and 6 for competitions.
    void listQueries_data()
    {
        QTest::addColumn<AdminCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QueryItems>("query");

        QTest::newRow("users by default")
            << AdminCall([](AdminRepository &r) { return discarded(r.fetchUsers()); }) << "/api/admin/users"
            << QueryItems{{"sort", "nom"}, {"order", "asc"}, {"page", "1"}, {"per_page", "15"}};
        // Designated initialisers must follow the order in which the filter's members are
        // declared; members left out keep their defaults, as the shorter rows show.
        QTest::newRow("users with every argument") << AdminCall([](AdminRepository &r) {
            return discarded(r.fetchUsers({.search = QStringLiteral("koné"),
                                           .genre = QStringLiteral("Féminin"),
                                           .poste = QStringLiteral("Gardien"),
                                           .categorie = QStringLiteral("Senior"),
                                           .sort = QStringLiteral("age"),
                                           .order = QStringLiteral("desc"),
                                           .page = 3,
                                           .perPage = 5}));
        }) << "/api/admin/users" << QueryItems{{"search", "koné"},      {"genre", "Féminin"}, {"poste", "Gardien"},
                                               {"categorie", "Senior"}, {"sort", "age"},      {"order", "desc"},
                                               {"page", "3"},           {"per_page", "5"}};
        // A null text and an empty text both vanish from the query, while two blanks are sent
        // untrimmed. Page 0 goes out as it is, without being raised to 1.
        QTest::newRow("users: empty texts dropped, blanks sent")
            << AdminCall([](AdminRepository &r) {
                   return discarded(r.fetchUsers(
                       {.search = QStringLiteral("  "), .genre = QString(), .poste = QStringLiteral(""), .page = 0}));
               })
            << "/api/admin/users"
            << QueryItems{{"search", "  "}, {"sort", "nom"}, {"order", "asc"}, {"page", "0"}, {"per_page", "15"}};
        // Unlike users, teams send no sort parameter, just the direction.
        QTest::newRow("teams without search")
            << AdminCall([](AdminRepository &r) { return discarded(r.fetchTeams({}, QStringLiteral("asc"), 1)); })
            << "/api/admin/teams" << QueryItems{{"order", "asc"}, {"page", "1"}, {"per_page", "15"}};
        QTest::newRow("teams searched with blanks") << AdminCall([](AdminRepository &r) {
            return discarded(r.fetchTeams(QStringLiteral("   "), QStringLiteral("desc"), 2));
        }) << "/api/admin/teams" << QueryItems{{"search", "   "}, {"order", "desc"}, {"page", "2"}, {"per_page", "15"}};
        QTest::newRow("venues") << AdminCall([](AdminRepository &r) {
            return discarded(r.fetchFields(QStringLiteral("Stade"), QStringLiteral("desc"), 2));
        }) << "/api/admin/fields"
                                << QueryItems{
                                       {"search", "Stade"}, {"order", "desc"}, {"page", "2"}, {"per_page", "12"}};
        // Status 0 is a real filter value. Treating zero as "not set" would drop the parameter and
        // widen the list to other statuses.
        QTest::newRow("competitions with status 0")
            << AdminCall([](AdminRepository &r) { return discarded(r.fetchCompetitions({.statut = 0})); })
            << "/api/admin/competitions"
            << QueryItems{{"statut", "0"}, {"order", "asc"}, {"page", "1"}, {"per_page", "6"}};
        // With no status given the key is absent altogether, and the null category is dropped
        // beside it. The direction still falls back to "asc".
        QTest::newRow("competitions without status")
            << AdminCall([](AdminRepository &r) {
                   return discarded(r.fetchCompetitions({.search = QStringLiteral("Coupe"),
                                                         .categorie = QString(),
                                                         .genre = QStringLiteral("Féminin"),
                                                         .page = 3}));
               })
            << "/api/admin/competitions"
            << QueryItems{
                   {"search", "Coupe"}, {"genre", "Féminin"}, {"order", "asc"}, {"page", "3"}, {"per_page", "6"}};
    }

    void listQueries()
    {
        QFETCH(AdminCall, call);
        QFETCH(QString, path);
        QFETCH(QueryItems, query);
        AdminFixture fixture;
        test::awaitTask(call(fixture.repository));
        const auto sent = fixture.server.requests();
        // Checked before first() is used, because first() on an empty list is invalid; a failed
        // QCOMPARE leaves the slot here.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("GET"));
        QCOMPARE(sent.first().path, path);
        // Compared as maps, so the order of the parameters in the URL does not matter.
        QCOMPARE(sent.first().queryMap(), query);
    }

    // Tests the filter behind the list queries without a server. An entry goes when it has no
    // value or an empty text; "0", a blank and "false" stay, because the test is for emptiness and
    // not for meaning. Entries that remain keep their order: a to f go in, and c, d, e, f come
    // out.
    void cleaningKeepsZeroFlagsAndBlanks()
    {
        const AdminRepository::Query query{{"a", std::nullopt},
                                           {"b", QString()},
                                           {"c", QStringLiteral("0")},
                                           {"d", QStringLiteral(" ")},
                                           {"e", QStringLiteral("false")},
                                           {"f", QStringLiteral("x")}};
        const QList<std::pair<QString, QString>> kept{{"c", "0"}, {"d", " "}, {"e", "false"}, {"f", "x"}};
        QCOMPARE(AdminRepository::cleaned(query), kept);
    }

    void listAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<int>("rows"); // -1: a reading error; -2: a Failure
        // The numbers fit a last page: 17 rows in total less 15 on page one leave 2. The second
        // row has no members_count, which must not make the page fail.
        QTest::newRow("a page at the top level")
            << ScriptedResponse::json(200, R"({"data": [{"id": 1, "nom": "Lions", "members_count": 3},
                {"id": 2, "nom": "Aigles"}], "current_page": 2, "last_page": 2, "total": 17, "per_page": 15})")
            << 2;
        // Here "data" holds an object where the list of rows belongs. Lists are not unwrapped a
        // second time, so this is a reading error and not an empty page.
        QTest::newRow("wrapped once more") << ScriptedResponse::json(200, R"({"data": {"data": []}})") << -1;
        QTest::newRow("a bare list") << ScriptedResponse::json(200, R"([{"id": 1, "nom": "Lions"}])") << -1;
        // One bad row, here with its id as text, fails the whole page; it is not skipped.
        QTest::newRow("a malformed row") << ScriptedResponse::json(200, R"({"data": [{"id": "1", "nom": "L"}]})") << -1;
        // A successful status does not excuse a missing body: the result is a reading error, not a
        // page with no rows.
        QTest::newRow("an empty body") << ScriptedResponse::empty(200) << -1;
        QTest::newRow("refused") << ScriptedResponse::json(403, R"({"message": "Accès réservé aux administrateurs."})")
                                 << -2;
    }

    void listAnswers()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(int, rows);
        AdminFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/teams"), answer);
        // runTask keeps the value or the exception, so one call serves all three kinds of row.
        const auto outcome = test::runTask(fixture.repository.fetchTeams({}, QStringLiteral("asc"), 2));
        if (rows == -1) {
            QVERIFY(outcome.threw<json::JsonTypeError>());
        } else if (rows == -2) {
            // For a refusal, the text comes from "message" in the body and the code from the HTTP
            // status.
            QCOMPARE(outcome.errorAs<Failure>()->message(), QStringLiteral("Accès réservé aux administrateurs."));
            QCOMPARE(outcome.errorAs<Failure>()->statusCode(), 403);
        } else {
            const PagedResult<AdminTeamRow> page = outcome.get();
            QCOMPARE(page.data.size(), rows);
            QCOMPARE(page.data.first().membersCount, 3);
            QCOMPARE(page.currentPage, 2);
            QCOMPARE(page.total, 17);
        }
    }

    // Takes one call of each kind, a list, the dashboard, a write and a target, and expects the
    // connection error to surface as a Failure rather than an empty result.
    void unreachableServerFailsEveryCall()
    {
        AdminFixture fixture(false);
        const auto listing = test::runTask(fixture.repository.fetchUsers());
        QVERIFY(listing.threw<Failure>());
        // No HTTP answer arrived, so there is no status code at all, not a 0.
        QCOMPARE(listing.errorAs<Failure>()->statusCode(), std::nullopt);
        QCOMPARE(*listing.errorAs<Failure>(), Failure::noConnection());
        QVERIFY(test::runTask(fixture.repository.fetchDashboard()).threw<Failure>());
        QVERIFY(test::runTask(fixture.repository.updateStatus(AdminEntity::equipes, 3, 1)).threw<Failure>());
        QVERIFY(test::runTask(fixture.repository.fetchTarget(AdminEntity::terrains, 3)).threw<Failure>());
    }

    void dashboardIsReadAtTheTopLevel()
    {
        AdminFixture fixture;
        // One count is a number and the other is text; both must be read, "16" becoming 16.
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/dashboard"),
                                ScriptedResponse::json(200, R"({"counts": {"users": 64, "teams": "16"}})"));
        const AdminDashboard dashboard = test::awaitTask(fixture.repository.fetchDashboard());
        QCOMPARE(dashboard.counts.users, 64);
        QCOMPARE(dashboard.counts.teams, 16);

        // The same counts moved under "data" must be rejected. Reading them as absent would show a
        // dashboard full of defaults instead of an error.
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/dashboard"),
                                ScriptedResponse::json(200, R"({"data": {"counts": {"users": 64}}})"));
        QVERIFY(test::runTask(fixture.repository.fetchDashboard()).threw<json::JsonTypeError>());
    }

    // Pins down the method, path and body of the write calls. The entity names differ from the
    // path segments: utilisateurs maps to users, equipes to teams and terrains to fields, while
    // competitions stays the same.
    void writes_data()
    {
        QTest::addColumn<AdminCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // empty: none

        QTest::newRow("user status") << AdminCall([](AdminRepository &r) {
            return r.updateStatus(AdminEntity::utilisateurs, 7, 3);
        }) << QByteArray("PUT") << "/api/admin/users/7/status"
                                     << QByteArray(R"({"statut": 3})");
        QTest::newRow("team status") << AdminCall([](AdminRepository &r) {
            return r.updateStatus(AdminEntity::equipes, 8, 0);
        }) << QByteArray("PUT") << "/api/admin/teams/8/status"
                                     << QByteArray(R"({"statut": 0})");
        QTest::newRow("competition status")
            << AdminCall([](AdminRepository &r) { return r.updateStatus(AdminEntity::competitions, 9, 2); })
            << QByteArray("PUT") << "/api/admin/competitions/9/status" << QByteArray(R"({"statut": 2})");
        QTest::newRow("venue status") << AdminCall([](AdminRepository &r) {
            return r.updateStatus(AdminEntity::terrains, 10, 3);
        }) << QByteArray("PUT") << "/api/admin/fields/10/status"
                                      << QByteArray(R"({"statut": 3})");
        // Blocking shares its path with the status change above, so the key in the body is what
        // tells the two apart. The flag must be a JSON boolean, not 1 or 0.
        QTest::newRow("block") << AdminCall([](AdminRepository &r) { return r.setUserBlocked(7, true); })
                               << QByteArray("PUT") << "/api/admin/users/7/status"
                               << QByteArray(R"({"is_blocked": true})");
        QTest::newRow("unblock") << AdminCall([](AdminRepository &r) { return r.setUserBlocked(7, false); })
                                 << QByteArray("PUT") << "/api/admin/users/7/status"
                                 << QByteArray(R"({"is_blocked": false})");
        // Granting sends the user id in the body to the collection, whereas revoking puts the id
        // in the path and sends no body.
        QTest::newRow("grant") << AdminCall([](AdminRepository &r) { return r.grantAdmin(42); }) << QByteArray("POST")
                               << "/api/admin/admins" << QByteArray(R"({"id_utilisateur": 42})");
        QTest::newRow("revoke") << AdminCall([](AdminRepository &r) { return r.revokeAdmin(42); })
                                << QByteArray("DELETE") << "/api/admin/admins/42" << QByteArray();
    }

    // Runs the write twice on one fixture, first accepted and then refused, to show that the
    // answer's content is ignored on success but an error status still reaches the caller.
    void writes()
    {
        QFETCH(AdminCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        AdminFixture fixture;
        // The answers of the writes are not read.
        fixture.server.setRoute(method, path, ScriptedResponse::json(200, R"(["anything"])"));
        test::awaitTask(call(fixture.repository));
        // Taken before the second run, so exactly one request is expected here.
        const auto sent = fixture.server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, method);
        // An empty expected body means that nothing may be sent. Otherwise both sides are compared
        // as parsed JSON, which makes spacing irrelevant.
        if (body.isEmpty())
            QVERIFY(sent.first().body.isEmpty());
        else
            QCOMPARE(sent.first().jsonBody(), json::parseJson(body));

        fixture.server.setRoute(method, path, ScriptedResponse::json(422, R"({"message": "Statut invalide."})"));
        // The stored function is called again because it creates a new task each time; the first
        // task has already been awaited.
        const auto refused = test::runTask(call(fixture.repository));
        QCOMPARE(refused.errorAs<Failure>()->message(), QStringLiteral("Statut invalide."));
        QCOMPARE(refused.errorAs<Failure>()->statusCode(), 422);
    }

    // Covers how fetchTarget decides whether a user is an administrator. If the record has an
    // is_admin key, that settles it and no second request goes out. If the key is missing but an
    // e-mail is present, the admin user list is searched by that e-mail and the row with the same
    // id decides. With neither, the answer is false.
    void userTargets_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<ScriptedResponse>("lookup");
        QTest::addColumn<int>("lookups");
        QTest::addColumn<QueryItems>("lookupQuery");
        QTest::addColumn<bool>("isAdmin");

        // Has no is_admin key on purpose, which is what triggers the lookup in the rows that use
        // it.
        const QByteArray withEmail = R"({"id": 5, "nom": "Koné", "prenoms": "Awa", "email": "awa@kelza.test"})";
        const QueryItems byEmail{
            {"search", "awa@kelza.test"}, {"sort", "nom"}, {"order", "asc"}, {"page", "1"}, {"per_page", "5"}};
        const auto rows = [](const char *text) { return ScriptedResponse::json(200, QByteArray(text)); };
        QTest::newRow("flag false: no lookup")
            << QByteArray(R"({"id": 5, "email": "awa@kelza.test", "is_admin": false})") << rows("{}") << 0
            << QueryItems() << false;
        QTest::newRow("flag true: no lookup") << QByteArray(R"({"id": 5, "email": "awa@kelza.test", "is_admin": true})")
                                              << rows("{}") << 0 << QueryItems() << true;
        // The key's presence counts, not its value: null ends the search as surely as false does.
        QTest::newRow("flag null: no lookup, not an administrator")
            << QByteArray(R"({"id": 5, "email": "awa@kelza.test", "is_admin": null})") << rows("{}") << 0
            << QueryItems() << false;
        // Just the boolean true makes an administrator here. The number 1 does not, although
        // is_blocked accepts it in userFields.
        QTest::newRow("flag as 1: no lookup, not an administrator")
            << QByteArray(R"({"id": 5, "email": "awa@kelza.test", "is_admin": 1})") << rows("{}") << 0 << QueryItems()
            << false;
        QTest::newRow("no flag: one matching row")
            << withEmail << rows(R"({"data": [{"id": 4, "is_admin": false}, {"id": 5, "is_admin": true}]})") << 1
            << byEmail << true;
        // Both rows have id 5, first true and then false, so the later false is the result.
        // Stopping at the first match would give true.
        QTest::newRow("no flag: the last matching row wins")
            << withEmail << rows(R"({"data": [{"id": 5, "is_admin": true}, {"id": 5, "is_admin": false}]})") << 1
            << byEmail << false;
        // The search may return somebody else, so the id has to match: the administrator with id 4
        // must not make user 5 one.
        QTest::newRow("no flag: no matching row")
            << withEmail << rows(R"({"data": [{"id": 4, "is_admin": true}]})") << 1 << byEmail << false;
        // The scripted list would say true, so an unwanted lookup would show up in the flag as
        // well as in the request count.
        QTest::newRow("no flag, no e-mail: no lookup")
            << QByteArray(R"({"id": 5, "nom": "Koné"})") << rows(R"({"data": [{"id": 5, "is_admin": true}]})") << 0
            << QueryItems() << false;
        // An empty e-mail is not a missing one. The lookup still goes out, but the empty search
        // text is dropped, leaving four parameters.
        QTest::newRow("no flag, empty e-mail: lookup without search")
            << QByteArray(R"({"id": 5, "email": ""})") << rows(R"({"data": [{"id": 5, "is_admin": true}]})") << 1
            << QueryItems{{"sort", "nom"}, {"order", "asc"}, {"page", "1"}, {"per_page", "5"}} << true;
        // The record is unwrapped before its e-mail and flag are read, so the lookup runs as it
        // does for a flat record.
        QTest::newRow("wrapped record") << QByteArray(R"({"data": {"id": 5, "email": "awa@kelza.test"}})")
                                        << rows(R"({"data": [{"id": 5, "is_admin": true}]})") << 1 << byEmail << true;
    }

    void userTargets()
    {
        QFETCH(QByteArray, record);
        QFETCH(ScriptedResponse, lookup);
        QFETCH(int, lookups);
        QFETCH(QueryItems, lookupQuery);
        QFETCH(bool, isAdmin);
        AdminFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/users/5"), ScriptedResponse::json(200, record));
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/users"), lookup);
        const AdminManageTarget target = test::awaitTask(fixture.repository.fetchTarget(AdminEntity::utilisateurs, 5));
        QCOMPARE(target.id, 5);
        QCOMPARE(target.isAdmin, isAdmin);
        const auto sent = fixture.server.requests();
        // One request for the record plus the expected lookups, with the record fetched first
        // because the lookup needs its e-mail.
        QCOMPARE(sent.size(), 1 + lookups);
        QCOMPARE(sent.first().path, QStringLiteral("/api/users/5"));
        // Without a lookup the last request is the record's own, which has no search to compare.
        if (lookups)
            QCOMPARE(sent.last().queryMap(), lookupQuery);
    }

    // A lookup that goes wrong must fail the whole target. Falling back to "not an administrator"
    // would present a guess as a fact.
    void aFailingLookupFailsTheTarget()
    {
        AdminFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/users/5"),
                                ScriptedResponse::json(200, R"({"id": 5, "email": "a@b.c"})"));
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/users"),
                                ScriptedResponse::json(500, R"({"message": "Erreur interne."})"));
        const auto outcome = test::runTask(fixture.repository.fetchTarget(AdminEntity::utilisateurs, 5));
        QCOMPARE(outcome.errorAs<Failure>()->statusCode(), 500);

        // The value 1 in a looked-up row is a reading error, while the same value in the record
        // itself merely counts as false.
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/users"),
                                ScriptedResponse::json(200, R"({"data": [{"id": 5, "is_admin": 1}]})"));
        QVERIFY(
            test::runTask(fixture.repository.fetchTarget(AdminEntity::utilisateurs, 5)).threw<json::JsonTypeError>());
    }

    // These records all carry is_admin, so no lookup is needed and the rows concern the reading of
    // the other fields alone.
    void userFields_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("subtitle");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<bool>("isBlocked");

        // A value streamed into a row must have exactly the column's type, so a bare std::nullopt
        // would not do; the qint64(...) casts below are there for the same reason.
        const std::optional<QString> none;
        // The title joins nom and prenoms with a blank, and the fraction of the status is cut off:
        // 3.9 becomes 3.
        QTest::newRow("whole") << QByteArray(R"({"nom": "Koné", "prenoms": "Awa", "email": "a@k.t", "statut": 3.9,
            "is_blocked": true, "is_admin": false, "avatar": "a.png"})")
                               << "Koné Awa" << std::optional<QString>("a@k.t") << qint64(3) << true;
        // This flag is true for the boolean true and for a number equal to 1, so 1.0 counts too.
        // The text "1" and the number 2 leave the user unblocked.
        QTest::newRow("blocked as 1") << QByteArray(R"({"is_blocked": 1, "is_admin": false})") << "" << none
                                      << qint64(1) << true;
        QTest::newRow("blocked as 1.0") << QByteArray(R"({"is_blocked": 1.0, "is_admin": false})") << "" << none
                                        << qint64(1) << true;
        QTest::newRow("blocked as text 1")
            << QByteArray(R"({"is_blocked": "1", "is_admin": false})") << "" << none << qint64(1) << false;
        QTest::newRow("blocked as 2") << QByteArray(R"({"is_blocked": 2, "is_admin": false})") << "" << none
                                      << qint64(1) << false;
        // An empty nom adds no separator, so the title is "Awa" without a leading blank.
        QTest::newRow("given names only")
            << QByteArray(R"({"nom": "", "prenoms": "Awa", "is_admin": false})") << "Awa" << none << qint64(1) << false;
        // Names are read leniently: the number 12 turns into the text "12", and null adds nothing.
        QTest::newRow("a number as name")
            << QByteArray(R"({"nom": 12, "prenoms": null, "is_admin": false})") << "12" << none << qint64(1) << false;
        QTest::newRow("status null") << QByteArray(R"({"statut": null, "is_admin": false})") << "" << none << qint64(1)
                                     << false;
    }

    void userFields()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, subtitle);
        QFETCH(qint64, statut);
        QFETCH(bool, isBlocked);
        AdminFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/users/5"), ScriptedResponse::json(200, record));
        const AdminManageTarget target = test::awaitTask(fixture.repository.fetchTarget(AdminEntity::utilisateurs, 5));
        QCOMPARE(target.title, title);
        QCOMPARE(target.subtitle, subtitle);
        QCOMPARE(target.statut, statut);
        QCOMPARE(target.isBlocked, isBlocked);
    }

    // Teams, competitions and venues differ in path, in the keys for title and image, in how the
    // subtitle is built and in the default status. A row with statut -1 expects a reading error,
    // and its title, subtitle and image are not compared.
    void otherTargets_data()
    {
        QTest::addColumn<int>("entity");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("subtitle");
        QTest::addColumn<std::optional<QString>>("image");
        QTest::addColumn<qint64>("statut"); // -1: the reader fails

        const std::optional<QString> none;
        // Held as int to match the column type; otherTargets converts it back to the entity value.
        const int teams = AdminEntity::equipes;
        const int competitions = AdminEntity::competitions;
        const int venues = AdminEntity::terrains;
        QTest::newRow("team") << teams << "/api/teams/3"
                              << QByteArray(R"({"nom": "Lions", "lieu": "Cocody", "logo": "l.png", "statut": 2})")
                              << "Lions" << std::optional<QString>("Cocody") << std::optional<QString>("l.png")
                              << qint64(2);
        QTest::newRow("team wrapped, defaults")
            << teams << "/api/teams/3" << QByteArray(R"({"data": {"nom": "Lions"}})") << "Lions" << none << none
            << qint64(1);
        // An empty object is still a valid team, with an empty title and the default status 1.
        QTest::newRow("team without name")
            << teams << "/api/teams/3" << QByteArray("{}") << "" << none << none << qint64(1);
        QTest::newRow("team logo a number")
            << teams << "/api/teams/3" << QByteArray(R"({"nom": "L", "logo": 4})") << "" << none << none << qint64(-1);
        // Category and genre are joined with " · " when both are there.
        QTest::newRow("competition both")
            << competitions << "/api/competitions/3" << QByteArray(R"({"nom": "Coupe", "categorie": "Senior",
                                              "genre": "Féminin", "photo": "c.png", "statut": 3})")
            << "Coupe" << std::optional<QString>("Senior · Féminin") << std::optional<QString>("c.png") << qint64(3);
        // With one part there is no separator. A competition without a status gets 0, whereas
        // teams and venues default to 1.
        QTest::newRow("competition category only, status 0")
            << competitions << "/api/competitions/3" << QByteArray(R"({"nom": "Coupe", "categorie": "Senior"})")
            << "Coupe" << std::optional<QString>("Senior") << none << qint64(0);
        // With nothing to join, the subtitle is an empty text and not an absent one, which the
        // optional comparison tells apart.
        QTest::newRow("competition neither") << competitions << "/api/competitions/3"
                                             << QByteArray(R"({"nom": "Coupe", "categorie": "", "genre": null})")
                                             << "Coupe" << std::optional<QString>("") << none << qint64(0);
        // Venues keep their name under nom_terrain rather than nom.
        QTest::newRow("venue") << venues << "/api/fields/3"
                               << QByteArray(R"({"nom_terrain": "Stade", "lieu": "Plateau", "photo": "p.png"})")
                               << "Stade" << std::optional<QString>("Plateau") << std::optional<QString>("p.png")
                               << qint64(1);
        QTest::newRow("venue status as text")
            << venues << "/api/fields/3" << QByteArray(R"({"nom_terrain": "S", "statut": "1"})") << "" << none << none
            << qint64(-1);
    }

    void otherTargets()
    {
        QFETCH(int, entity);
        QFETCH(QString, path);
        QFETCH(QByteArray, record);
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, subtitle);
        QFETCH(std::optional<QString>, image);
        QFETCH(qint64, statut);
        AdminFixture fixture;
        fixture.server.setRoute("GET", path, ScriptedResponse::json(200, record));
        const auto outcome = test::runTask(fixture.repository.fetchTarget(AdminEntity::Value(entity), 3));
        // Leaves early for the failing rows, as there is no target to take out of the outcome.
        if (statut < 0) {
            QVERIFY(outcome.threw<json::JsonTypeError>());
            return;
        }
        const AdminManageTarget target = outcome.get();
        // The id 3 comes from the argument, since none of the records has one. The extra
        // parentheses keep the commas inside the braces from being taken as separators of macro
        // arguments.
        QCOMPARE(target, (AdminManageTarget{3, title, subtitle, image, statut, false, false}));
        // Fetching these targets takes a single request; the administrator lookup belongs to
        // users.
        QCOMPARE(fixture.server.requests().size(), 1);
    }
};

KELZA_TEST_MAIN(TestAdminRepository)
#include "tst_admin_repository.moc"
