/*
 * Exercises TeamsRepository against a real local store and a loopback server, or a client whose
 * connections are refused. Reads go to the server and may fall back to the store; writes that
 * cannot reach the server change the store and queue an operation for the sync, while an answer
 * that refuses them changes nothing. Teams not yet sent have negative ids, and requests about them
 * are stopped before the network. The tests look at three places: the returned value, the cached
 * rows with the queued operations, and the requests received.
 */
#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/teams/data/teams_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_type_error.h"
#include "platform/storage/database_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/repository_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/virtual_clock.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Used for records, payloads and extra fields alike; the text must hold an object, as as_object
// throws otherwise.
boost::json::object objectOf(const QByteArray &text)
{
    return json::parseJson(text).as_object();
}

// A full row, with owner, statistics and members, so that a test can tell which parts survive an
// offline change.
const QByteArray cachedTeam12 = R"({"id": 12, "id_utilisateur": 7, "nom": "ASEC", "lieu": "Treichville",
    "logo": "teams/12.png", "statut": 1, "owner": {"id": 7, "nom": "Koné", "prenoms": "Awa"},
    "statistics": {"total_matches": 4, "wins": 3}, "members": [{"id": 31, "nom": "Bamba"}],
    "updated_at": "2026-12-01T10:00:00Z"})";

// The repository over a store in a temporary folder and a client of the loopback server
// (or of a closed port), with a clock set to a known instant.
struct Fixture : test::RepositoryFixture
{
    // The repository refers to the database, client and clock of the base class, which are built
    // before it and destroyed after it.
    explicit Fixture(bool reachable = true)
        : RepositoryFixture(reachable)
        , repository(database, *api, &clock)
    { }

    // The row is keyed by the record's own id in text, "12" for team 12. The id must be present
    // and an integer, since at and as_int64 throw otherwise.
    void cache(const QByteArray &record)
    {
        const boost::json::object object = objectOf(record);
        RepositoryFixture::cache(QStringLiteral("team"), QString::number(object.at("id").as_int64()), record);
    }

    // A missing row gives an empty object, on which at() throws, so a test that expects a row
    // cannot pass without one.
    boost::json::object cached(const QString &key)
    {
        const auto row = RepositoryFixture::cached(QStringLiteral("team"), key);
        return row ? objectOf(row->data) : boost::json::object();
    }

    TeamsRepository repository;
};

} // namespace

class TestTeamsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The detail comes wrapped in a "team" object. What is stored is the inner team, so "nom" is
    // at the top of the cached row.
    void detailIsUnwrappedAndCached()
    {
        Fixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/12"),
                                ScriptedResponse::json(200, QByteArray(R"({"team": )") + cachedTeam12 + "}"));
        const Team team = test::awaitTask(fixture.repository.fetchDetail(12));
        QCOMPARE(team.nom, QStringLiteral("ASEC"));
        QCOMPARE(team.members.size(), 1);
        QCOMPARE(fixture.cached(QStringLiteral("12")).at("nom"), "ASEC");
    }

    // fetchDetail lets the transport error through as it is, whereas members or statistics turn it
    // into a Failure. detail needs that difference to tell an unreachable server from one that
    // answered.
    void detailErrorsAreNotConverted()
    {
        Fixture fixture(false);
        const auto outcome = test::runTask(fixture.repository.fetchDetail(12));
        QVERIFY(outcome.threw<http::TransportError>());
    }

    // The page of a team: the server's, else the cached one when the server cannot be
    // reached; an error answer of the server is not hidden by the cache.
    void detailFallsBackToTheCacheOnlyWhenTheServerIsUnreachable()
    {
        Fixture offline(false);
        offline.cache(cachedTeam12);
        QCOMPARE(test::awaitTask(offline.repository.detail(12)).nom, QStringLiteral("ASEC"));
        // Team 13 is not cached, so there is nothing to fall back to and the original transport
        // error comes back.
        QVERIFY(test::runTask(offline.repository.detail(13)).threw<http::TransportError>());

        Fixture online;
        online.cache(cachedTeam12);
        online.server.setRoute("GET", QStringLiteral("/api/teams/12"),
                               ScriptedResponse::json(404, R"({"message":"Équipe introuvable."})"));
        const auto refused = test::runTask(online.repository.detail(12));
        // Team 12 is in the cache, yet the 404 wins: the error carries a response, which proves
        // that the server was reached.
        QCOMPARE(refused.errorAs<http::TransportError>()->response()->statusCode, 404);
    }

    // A pull of "/teams" replaces a team's row by one without its members: the team read
    // offline still has the members of the last detail that brought a list of them.
    void offlineDetailHasTheMembersOfTheLastDetail_data()
    {
        QTest::addColumn<QStringList>("memberLists"); // of the details fetched, in order; "-": no list
        QTest::addColumn<bool>("pulled"); // whether a pull replaced the row afterwards
        QTest::addColumn<QStringList>("members");

        const QString two = QStringLiteral(R"([{"id": 31, "nom": "Bamba"}, {"id": 32, "nom": "Koné"}])");
        const QStringList both{QStringLiteral("Bamba"), QStringLiteral("Koné")};
        // The two names must survive the pull, although the row it leaves has no members.
        QTest::newRow("pulled since the detail") << QStringList{two} << true << both;
        QTest::newRow("not pulled since") << QStringList{two} << false << both;
        // Without any earlier detail there are no members to restore, and the team is still
        // returned.
        QTest::newRow("no detail fetched") << QStringList{} << true << QStringList{};
        // An empty list is an answer in its own right and replaces the earlier two members, while
        // the row below, with no list at all, leaves them in place.
        QTest::newRow("the last detail had none") << QStringList{two, QStringLiteral("[]")} << true << QStringList{};
        QTest::newRow("a detail without a list keeps the earlier one")
            << QStringList{two, QStringLiteral("-")} << true << both;
    }

    void offlineDetailHasTheMembersOfTheLastDetail()
    {
        QFETCH(QStringList, memberLists);
        QFETCH(bool, pulled);
        QFETCH(QStringList, members);
        Fixture fixture;
        // Left without its closing brace so that a list of members can be added or not before it
        // is closed.
        const QByteArray row = R"({"id": 12, "id_utilisateur": 7, "nom": "ASEC", "members_count": 5)";
        // The route is set again before each fetch, so the details are stored one after the other
        // and the last list counts.
        for (const QString &list : std::as_const(memberLists)) {
            const QByteArray answer =
                list == QStringLiteral("-") ? row + "}" : row + R"(, "members": )" + list.toUtf8() + "}";
            fixture.server.setRoute("GET", QStringLiteral("/api/teams/12"), ScriptedResponse::json(200, answer));
            test::awaitTask(fixture.repository.fetchDetail(12));
        }
        // Stands for the pull: the same team is written over the cached row, without a "members"
        // key.
        if (pulled)
            fixture.cache(row + "}");

        const std::shared_ptr<ApiClient> refused = test::refusedApiClient();
        // A second repository on the same store but with a refusing client, so what it returns can
        // come only from what the first one stored.
        TeamsRepository offline(fixture.database, *refused, &fixture.clock);
        const Team team = test::awaitTask(offline.detail(12));
        QStringList names;
        for (const TeamMember &member : team.members)
            names.append(member.user.nom.value_or(QString()));
        QCOMPARE(names, members);
        // The count of 5 comes from the row itself and is not recomputed from the members that
        // were put back, two at most.
        QCOMPARE(team.membersCount, 5);
    }

    // The store may go while a detail waits for the server (the application closing): the
    // fallback to the cache then fails as a closed store does and reads nothing freed.
    void detailOutlivingItsStoreFailsAsAClosedStore()
    {
        test::TemporaryFolder folder;
        // Held by a pointer so that the test can destroy the store while the repository and its
        // task still exist.
        auto database = std::make_unique<AppDatabase>(
            [path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; });
        const std::shared_ptr<ApiClient> api = test::refusedApiClient();
        TeamsRepository repository(*database, *api);
        // The order matters: the task starts running as soon as it is created and waits for the
        // refused connection, then the store is destroyed, and only afterwards does the task
        // resume and turn to the cache.
        QCoro::Task<Team> detail = repository.detail(12);
        database.reset();
        QVERIFY(test::runTask(std::move(detail)).threw<DatabaseError>());
    }

    // A team created offline is read from the cache; nothing about it is asked of the
    // server before the sync has sent it.
    void teamCreatedOfflineIsNeverRequested()
    {
        Fixture fixture;
        // The connection is dropped without an answer, which create treats like an unreachable
        // server: the team is kept locally. The server stays up to record the requests that
        // follow.
        fixture.server.setRoute("POST", QStringLiteral("/api/teams"), ScriptedResponse::dropped());
        const Team local = test::awaitTask(fixture.repository.create(QStringLiteral("Réserve"), std::nullopt));
        // The negative sign is what marks a team as not sent; later calls recognise it by its id
        // alone.
        QVERIFY(local.id < 0);
        // The local id leads back to the cached row, even though that row is not stored under the
        // id.
        QCOMPARE(test::awaitTask(fixture.repository.detail(local.id)).nom, QStringLiteral("Réserve"));

        // Generic because the calls below have different result types. The message is compared
        // too, so that another Failure, such as one caused by a missing route, is not mistaken for
        // this one.
        const auto notSent = [](const auto &outcome) {
            const std::optional<Failure> failure = outcome.template errorAs<Failure>();
            return failure && failure->message() == TeamsRepository::notSentMessage;
        };
        QVERIFY(notSent(test::runTask(fixture.repository.members(local.id))));
        QVERIFY(notSent(test::runTask(fixture.repository.memberStats(local.id))));
        QVERIFY(notSent(test::runTask(fixture.repository.dashboard(local.id))));
        QVERIFY(notSent(test::runTask(fixture.repository.update(local.id, QStringLiteral("B"), std::nullopt))));
        QVERIFY(
            notSent(test::runTask(fixture.repository.addMember(local.id, 5, std::nullopt, QStringLiteral("Joueur")))));
        QVERIFY(notSent(test::runTask(fixture.repository.createMember(local.id, NewMember{}))));
        // A negative id that matches no cached team is not looked up on the server either; it
        // gives the same message.
        QVERIFY(notSent(test::runTask(fixture.repository.detail(-42))));
        // The results above could hide a request that was sent and then ignored, so the paths
        // received are examined as well: a local id would show as "/teams/-".
        for (const test::RecordedRequest &request : fixture.server.requests())
            QVERIFY2(!request.path.contains(QStringLiteral("/teams/-")), qPrintable(request.path));
        // createMember has to refuse before its first step, otherwise an account would be
        // registered for a team that the server does not know.
        QVERIFY(fixture.requestsTo(QStringLiteral("/auth/register")).isEmpty());
    }

    void offlineCreateIsQueuedUnderALocalKey_data()
    {
        QTest::addColumn<std::optional<QString>>("lieu");
        QTest::addColumn<QByteArray>("payload");

        QTest::newRow("with a place") << std::optional<QString>(QStringLiteral("Yopougon"))
                                      << QByteArray(R"({"nom":"Réserve","lieu":"Yopougon"})");
        // Without a place the key is left out of the payload, not written as null.
        QTest::newRow("without a place") << std::optional<QString>() << QByteArray(R"({"nom":"Réserve"})");
    }

    // Creates a team with no server and follows it through the returned value, the queue and the
    // cache.
    void offlineCreateIsQueuedUnderALocalKey()
    {
        QFETCH(std::optional<QString>, lieu);
        QFETCH(QByteArray, payload);
        Fixture fixture(false);
        const Team team = test::awaitTask(fixture.repository.create(QStringLiteral("Réserve"), lieu));
        // The id is the number given by the fixture's clock, 1765700000123, with its sign changed,
        // which is why the clock must be fixed.
        QCOMPARE(team.id, -1765700000123);
        QCOMPARE(team.statut, 1);
        QCOMPARE(team.logo, std::nullopt);
        QCOMPARE(team.lieu, lieu);

        const QList<PendingOperation> queued = test::awaitTask(fixture.database.pendingOps());
        // Checked before first(), which needs a list that is not empty.
        QCOMPARE(queued.size(), 1);
        const QString key = *queued.first().localEntityId;
        // Only the start is compared, so the key may carry more after the number.
        QVERIFY2(key.startsWith(QStringLiteral("local_1765700000123")), qPrintable(key));
        QCOMPARE(queued.first().method, QStringLiteral("POST"));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/teams"));
        QCOMPARE(queued.first().operation, QStringLiteral("create"));
        // Both sides are parsed first, so spacing and the order of the keys do not matter.
        QCOMPARE(json::parseJson(*queued.first().payload), json::parseJson(payload));
        // The row is stored under the same key as the queued operation, which ties the two
        // together, while its "id" field holds the negative number.
        QCOMPARE(fixture.cached(key).at("id"), -1765700000123);
    }

    // When the server answers, its id and its version of the team are used, the row is stored
    // under that id, and nothing is left for the sync to send.
    void onlineCreateCachesTheServersTeam()
    {
        Fixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/teams"),
                                ScriptedResponse::json(201, R"({"id": 40, "nom": "Réserve", "statut": 1})"));
        const Team team = test::awaitTask(fixture.repository.create(QStringLiteral("Réserve"), std::nullopt));
        QCOMPARE(team.id, 40);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/teams")).first().jsonBody(),
                 json::parseJson(R"({"nom":"Réserve"})"));
        QCOMPARE(fixture.cached(QStringLiteral("40")).at("nom"), "Réserve");
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }

    // An offline update starts from the cached team and replaces only the name and the place.
    // Owner, logo, statistics and members must come through unchanged.
    void offlineUpdateKeepsTheCachedOwner()
    {
        Fixture fixture(false);
        fixture.cache(cachedTeam12);
        const Team team = test::awaitTask(fixture.repository.update(12, QStringLiteral("ASEC Mimosas"), std::nullopt));
        QCOMPARE(team.nom, QStringLiteral("ASEC Mimosas"));
        // No place given means that the place is cleared: "Treichville" disappears from the result
        // and from the cached row.
        QCOMPARE(team.lieu, std::nullopt);
        QCOMPARE(team.idUtilisateur, 7);
        QCOMPARE(team.owner->id, 7);
        QCOMPARE(team.logo, QStringLiteral("teams/12.png"));
        QCOMPARE(team.statistics->wins, 3);
        QCOMPARE(team.members.size(), 1);

        // The row is checked apart from the returned team, since a later offline read sees only
        // the row.
        const boost::json::object cached = fixture.cached(QStringLiteral("12"));
        QCOMPARE(cached.at("nom"), "ASEC Mimosas");
        QVERIFY(cached.at("lieu").is_null());
        QCOMPARE(cached.at("owner").at("id"), 7);
        QCOMPARE(cached.at("members").as_array().size(), 1u);

        const QList<PendingOperation> queued = test::awaitTask(fixture.database.pendingOps());
        QCOMPARE(queued.size(), 1);
        // The team already has a server id, so the operation carries "12" and not a local key.
        QCOMPARE(queued.first().localEntityId, QStringLiteral("12"));
        QCOMPARE(queued.first().method, QStringLiteral("PUT"));
        QCOMPARE(queued.first().endpoint, QStringLiteral("/teams/12"));
        // Here the absent place is sent as an explicit null, unlike in a creation, where the key
        // is left out: the server has to be told to clear it.
        QCOMPARE(json::parseJson(*queued.first().payload), json::parseJson(R"({"nom":"ASEC Mimosas","lieu":null})"));
    }

    // With no cached row to start from, the team is built from the arguments alone, and "statut"
    // takes its default of 1.
    void offlineUpdateOfAnUncachedTeam()
    {
        Fixture fixture(false);
        const Team team =
            test::awaitTask(fixture.repository.update(12, QStringLiteral("ASEC"), QStringLiteral("Abobo")));
        QCOMPARE(team.id, 12);
        QCOMPARE(team.lieu, QStringLiteral("Abobo"));
        QCOMPARE(team.statut, 1);
    }

    // A 403 is an answer, so it must not be taken for a lost connection: the error is passed on,
    // the cached name stays "ASEC" and nothing is queued for another attempt.
    void refusedUpdateReachesTheCaller()
    {
        Fixture fixture;
        fixture.cache(cachedTeam12);
        fixture.server.setRoute("PUT", QStringLiteral("/api/teams/12"),
                                ScriptedResponse::json(403, R"({"message": "Action non autorisée."})"));
        const auto outcome = test::runTask(fixture.repository.update(12, QStringLiteral("X"), std::nullopt));
        QVERIFY(outcome.threw<http::TransportError>());
        QCOMPARE(fixture.cached(QStringLiteral("12")).at("nom"), "ASEC");
        QVERIFY(test::awaitTask(fixture.database.pendingOps()).isEmpty());
    }

    void membersOfTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<qsizetype>("count");

        // A 200 without a body is read as a team with no members, not as an error.
        QTest::newRow("empty body") << QByteArray() << qsizetype(0);
        QTest::newRow("two users") << QByteArray(
                                          R"([{"id": 3, "positions": [{"id": 9, "id_equipe": 12}]}, {"id": "4"}])")
                                   << qsizetype(2);
    }

    void membersOfTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qsizetype, count);
        Fixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/12/members"),
                                answer.isEmpty() ? ScriptedResponse::empty(200) : ScriptedResponse::json(200, answer));
        const QList<TeamMember> members = test::awaitTask(fixture.repository.members(12));
        QCOMPARE(members.size(), count);
        // The position for team 12 gives its id, 9, to the first member, rather than the user's
        // id, 3. The empty row has no first member to look at.
        if (count)
            QCOMPARE(members.first().id(), 9);
    }

    // A refused request becomes a Failure that keeps the server's message and status.
    void transportErrorsBecomeFailures()
    {
        Fixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/12/members"),
                                ScriptedResponse::json(404, R"({"message": "Équipe introuvable."})"));
        const auto outcome = test::runTask(fixture.repository.members(12));
        QCOMPARE(outcome.errorAs<Failure>()->message(), QStringLiteral("Équipe introuvable."));
        QCOMPARE(outcome.errorAs<Failure>()->statusCode(), 404);

        // No statistics route is set at this point, so the request itself fails and gives a
        // Failure. Once the route answers with a list, the request succeeds and the reading fails:
        // that JsonTypeError is not converted.
        const auto wrongShape = test::runTask(fixture.repository.statistics(12));
        QVERIFY(wrongShape.threw<Failure>());
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/12/statistics"), ScriptedResponse::json(200, "[1]"));
        QVERIFY(test::runTask(fixture.repository.statistics(12)).threw<json::JsonTypeError>());
    }

    // Each row gives the optional arguments and the exact body expected. Absent values leave no
    // key behind.
    void addMemberBody_data()
    {
        QTest::addColumn<std::optional<QString>>("categorie");
        QTest::addColumn<std::optional<QString>>("type");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("post only") << std::optional<QString>() << std::optional<QString>() << QByteArray("{}")
                                   << QByteArray(R"({"id_utilisateur":5,"poste":"Joueur"})");
        QTest::newRow("category and type")
            << std::optional<QString>(QStringLiteral("U17")) << std::optional<QString>(QStringLiteral("staff"))
            << QByteArray("{}")
            << QByteArray(R"({"id_utilisateur":5,"poste":"Joueur","categorie":"U17","type":"staff"})");
        // The extra fields are applied last: "Gardien de But" replaces the "Joueur" passed as the
        // post, and "taille" is added beside it.
        QTest::newRow("extra overrides the post")
            << std::optional<QString>() << std::optional<QString>()
            << QByteArray(R"({"poste":"Gardien de But","taille":182})")
            << QByteArray(R"({"id_utilisateur":5,"poste":"Gardien de But","taille":182})");
    }

    void addMemberBody()
    {
        QFETCH(std::optional<QString>, categorie);
        QFETCH(std::optional<QString>, type);
        QFETCH(QByteArray, extra);
        QFETCH(QByteArray, body);
        Fixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/teams/12/members"), ScriptedResponse::json(200, "{}"));
        // The post is "Joueur" in each row, so a different one in the body can come only from the
        // extra fields.
        test::awaitTask(
            fixture.repository.addMember(12, 5, categorie, QStringLiteral("Joueur"), type, objectOf(extra)));
        const auto sent = fixture.requestsTo(QStringLiteral("/teams/12/members"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().jsonBody(), json::parseJson(body));
    }

    // The member is named in the body of the DELETE and not in its path, so the body must really
    // be sent with that method.
    void removeMemberSendsItsBody()
    {
        Fixture fixture;
        fixture.server.setRoute("DELETE", QStringLiteral("/api/teams/12/members"), ScriptedResponse::json(200, "{}"));
        test::awaitTask(fixture.repository.removeMember(12, 5));
        const auto sent = fixture.requestsTo(QStringLiteral("/teams/12/members"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("DELETE"));
        QCOMPARE(sent.first().jsonBody(), json::parseJson(R"({"id_utilisateur":5})"));
    }

    // Two requests in a row: the first registers an account, the second adds the id it answered,
    // 57, to the team. The generated password is returned to the caller.
    void createMemberRegistersThenAdds()
    {
        Fixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/auth/register"),
                                ScriptedResponse::json(201, R"({"user": {"id": 57}, "token": "t"})"));
        fixture.server.setRoute("POST", QStringLiteral("/api/teams/12/members"), ScriptedResponse::json(200, "{}"));
        const QString password = test::awaitTask(fixture.repository.createMember(
            12,
            {QStringLiteral("Koné"), QStringLiteral("Awa"), QStringLiteral("awa@kelza.test"),
             QStringLiteral("+2250700000099"), QStringLiteral("U17")}));
        // The password is random, so only its length and its characters can be checked.
        QCOMPARE(password.size(), 8);
        for (const QChar character : password)
            QVERIFY(TeamsRepository::passwordAlphabet.contains(character));

        const boost::json::value account = fixture.requestsTo(QStringLiteral("/auth/register")).first().jsonBody();
        // What is returned must be the very password that was registered, or the new member could
        // not log in with it.
        QCOMPARE(account.at("pass"), json::toJsonString(password));
        QCOMPARE(account.at("prenoms"), "Awa");
        // The addition sends the id, the post "Joueur" and the category only; names and contact
        // details stay with the account.
        QCOMPARE(fixture.requestsTo(QStringLiteral("/teams/12/members")).first().jsonBody(),
                 json::parseJson(R"({"id_utilisateur":57,"poste":"Joueur","categorie":"U17"})"));
    }

    // Four ways in which a successful registration may fail to give an id. They must all end in
    // the same Failure.
    void createMemberWithoutTheNewId_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no user") << QByteArray(R"({"token": "t"})");
        QTest::newRow("user without id") << QByteArray(R"({"user": {}})");
        QTest::newRow("null id") << QByteArray(R"({"user": {"id": null}})");
    }

    void createMemberWithoutTheNewId()
    {
        QFETCH(QByteArray, answer);
        Fixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/auth/register"),
                                answer.isEmpty() ? ScriptedResponse::empty(201) : ScriptedResponse::json(201, answer));
        const auto outcome = test::runTask(fixture.repository.createMember(12, {}));
        QCOMPARE(outcome.errorAs<Failure>(), Failure(TeamsRepository::missingAccountIdMessage));
        // Without an id the second step must not run, as there would be nobody to add.
        QVERIFY(fixture.requestsTo(QStringLiteral("/teams/12/members")).isEmpty());
    }

    // An id that is present but unreadable differs from a missing one: it surfaces as an error of
    // another type, not as the Failure of the test above.
    void createMemberWithAnUnreadableId()
    {
        Fixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/auth/register"),
                                ScriptedResponse::json(201, R"({"user": {"id": "x"}})"));
        const auto outcome = test::runTask(fixture.repository.createMember(12, {}));
        QVERIFY(outcome.error);
        QVERIFY(!outcome.threw<Failure>());
    }

    // The account already exists when the team refuses it. The exception therefore carries the
    // user's id and the password, which would otherwise be lost with the return value.
    void failingAdditionKeepsThePassword()
    {
        Fixture fixture;
        fixture.server.setRoute("POST", QStringLiteral("/api/auth/register"),
                                ScriptedResponse::json(201, R"({"user": {"id": 57}})"));
        fixture.server.setRoute("POST", QStringLiteral("/api/teams/12/members"),
                                ScriptedResponse::json(422, R"({"message": "Déjà membre."})"));
        const auto outcome = test::runTask(fixture.repository.createMember(12, {}));
        const auto failure = outcome.errorAs<MemberNotAddedFailure>();
        // Checked first, because the optional is dereferenced in the lines that follow.
        QVERIFY(failure);
        QCOMPARE(failure->userId(), 57);
        QCOMPARE(failure->message(), QStringLiteral("Déjà membre."));
        QCOMPARE(failure->statusCode(), 422);
        const boost::json::value account = fixture.requestsTo(QStringLiteral("/auth/register")).first().jsonBody();
        QCOMPARE(account.at("pass"), json::toJsonString(failure->temporaryPassword()));
        // The specific exception can also be caught as a Failure, so callers that know only the
        // general type still handle it.
        QVERIFY(outcome.threw<Failure>());
    }

    void passwordsUseTheWholeAlphabet()
    {
        QSet<QChar> seen;
        // 400 passwords of 8 characters make 3200 draws, about 59 for each of the 54 characters if
        // they are equally likely. Missing one by chance is then practically impossible, so the
        // test does not fail at random.
        for (int i = 0; i < 400; ++i) {
            const QString password = TeamsRepository::temporaryPassword();
            QCOMPARE(password.size(), 8);
            for (const QChar character : password) {
                QVERIFY(TeamsRepository::passwordAlphabet.contains(character));
                seen.insert(character);
            }
        }
        QCOMPARE(TeamsRepository::passwordAlphabet.size(), 54);
        // The set ignores repeats, so 54 entries mean that each character of the alphabet came up
        // at least once.
        QCOMPARE(seen.size(), 54);
    }

    void memberStatsStatisticsAndDashboard()
    {
        Fixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/12/member-stats"),
                                ScriptedResponse::json(200, R"({"stats": {"12": {"buts": "3"}}})"));
        // A success without a body is read as empty statistics, in contrast to the list that fails
        // in transportErrorsBecomeFailures.
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/12/statistics"), ScriptedResponse::empty(200));
        fixture.server.setRoute(
            "GET", QStringLiteral("/api/teams/12/dashboard"),
            ScriptedResponse::json(200, R"({"statistics": {"wins": 2}, "activities": {"finished": 5}})"));
        QCOMPARE(test::awaitTask(fixture.repository.memberStats(12)).stats.value(12).buts, 3);
        QCOMPARE(test::awaitTask(fixture.repository.statistics(12)), TeamStatistics::empty);
        const TeamDashboard dashboard = test::awaitTask(fixture.repository.dashboard(12));
        QCOMPARE(dashboard.statistics.wins, 2);
        QCOMPARE(dashboard.finished, 5);
    }

    // Uploads a file from disk and checks that the team in the answer is both returned and cached.
    void logoUploadCachesTheAnsweredTeam()
    {
        Fixture fixture;
        const QString image = fixture.folder.filePath(QStringLiteral("logo.png"));
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\nlogo");
        // Closed before the upload so that the buffered bytes are on disk when the repository
        // reads the file.
        file.close();
        fixture.server.setRoute("POST", QStringLiteral("/api/teams/12/logo"),
                                ScriptedResponse::json(200, R"({"id": 12, "nom": "ASEC", "logo": "teams/12.png"})"));
        const Team team = test::awaitTask(fixture.repository.uploadLogo(12, image));
        QCOMPARE(team.logo, QStringLiteral("teams/12.png"));
        QCOMPARE(fixture.cached(QStringLiteral("12")).at("logo"), "teams/12.png");
        const QByteArray sent = fixture.requestsTo(QStringLiteral("/teams/12/logo")).first().body;
        // The multipart body must name the field "logo" and give the file's name without its
        // folder.
        QVERIFY(sent.contains(R"(name="logo"; filename="logo.png")"));

        // An empty answer is accepted for members and statistics but not here, since there is no
        // team to return. The error is not a Failure, because the request itself succeeded.
        fixture.server.setRoute("POST", QStringLiteral("/api/teams/12/logo"), ScriptedResponse::empty(200));
        const auto outcome = test::runTask(fixture.repository.uploadLogo(12, image));
        QVERIFY(outcome.error);
        QVERIFY(!outcome.threw<Failure>());
    }

    // The sync relies on these values to pull the teams: where to ask, under which type to store
    // the rows, and which keys hold the id and the time of the last change. The type "team" is
    // also the one the fixture uses for its cached rows.
    void syncResourceOfTheTeams()
    {
        const SyncableResource resource = TeamsRepository::syncResource();
        QCOMPARE(resource.entityType, QStringLiteral("team"));
        QCOMPARE(resource.endpoint, QStringLiteral("/teams"));
        QCOMPARE(resource.idKey, QStringLiteral("id"));
        QCOMPARE(resource.updatedAtKey, QStringLiteral("updated_at"));
        // No callback is set, so a pull of teams announces nothing through this hook.
        QVERIFY(!resource.onNewItems);
    }
};

KELZA_TEST_GUILESS_MAIN(TestTeamsRepository)
#include "tst_teams_repository.moc"
