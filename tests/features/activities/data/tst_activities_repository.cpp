/*
 * Runs the activities repository against a scripted loopback server and a local store, and checks
 * the request sent, the value or error returned, and what the store then holds. A test builds its
 * own Fixture, sets its routes before the call and runs the task to its end with awaitTask, or
 * with runTask when the outcome itself is examined. A fixture built with false has no server to
 * reach, so writes can be followed into the list of pending operations. Activity 5 is cached from
 * the start, so row counts begin at one.
 */
#include "core/database/app_database.h"
#include "core/network/api_client.h"
#include "core/network/failure.h"
#include "features/activities/data/activities_repository.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/repository_fixture.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/virtual_clock.h"

#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// The offline tests rest on these values: user 7, the owner, the title and status 0 are what a
// merged copy has to keep or change.
const QByteArray cachedActivity5 = R"({"id": 5, "id_utilisateur": 7, "id_equipe": 3, "titre": "Entraînement",
    "contenu": "Pressing", "date": "2026-12-20", "heure": "17:30", "lieu": "Stade", "categorie": "Senior",
    "genre": "Masculin", "statut": 0, "owner": {"id": 7, "nom": "Koné", "prenoms": "Ibrahim", "avatar": null},
    "team": {"id": 3, "nom": "ES Plateau", "logo": null}, "participants": null, "updated_at": null})";

// The caller joins the items with commas. An empty argument gives "data": [], a valid page without
// any activity.
QByteArray pageOf(const QByteArray &items)
{
    return R"({"current_page": 1, "data": [)" + items + "]}";
}

// The title is put in last, so a "%1" within it would stay as it is. It goes in unescaped and must
// already be valid inside a JSON string.
QByteArray activityJson(int id, const QByteArray &title)
{
    return QByteArrayLiteral(R"({"id": %1, "id_utilisateur": 7, "titre": "%2"})")
        .replace("%1", QByteArray::number(id))
        .replace("%2", title);
}

// The repository over a store in a temporary folder and a client of the loopback server
// (or of a closed port), with the activity 5 cached.
struct Fixture : test::RepositoryFixture
{
    // The base class is built before the repository member, so database, api and clock exist when
    // the repository receives them. The clock goes in by address: moving f.clock later changes the
    // time the repository sees.
    explicit Fixture(bool reachable = true)
        : RepositoryFixture(reachable)
        , repository(database, *api, &clock)
    {
        // Rows are keyed by type and by the id as text, so "5" is the row that a received activity
        // with id 5 replaces.
        RepositoryFixture::cache(QStringLiteral("activity"), QStringLiteral("5"), cachedActivity5);
    }

    // Hides the base function of the same name and fixes the type. The result is empty when no row
    // has the key, so a test that dereferences it relies on the row being there.
    std::optional<CachedEntity> cached(const QString &key)
    {
        return RepositoryFixture::cached(QStringLiteral("activity"), key);
    }
    // Reads the database directly, so the count covers activity 5 and whatever the call under test
    // has added.
    QList<CachedEntity> rows() { return test::awaitTask(database.allOfType(QStringLiteral("activity"))); }
    QList<PendingOperation> outbox() { return test::awaitTask(database.pendingOps()); }
    // Takes the last request to the path, whatever its method; when a test writes twice to one
    // path, the first body has to be read before the second write. Without a request it gives JSON
    // null, so the comparison fails instead of reading from an empty list.
    boost::json::value sentBody(const QString &path)
    {
        const auto sent = server.requestsTo(path);
        return sent.isEmpty() ? boost::json::value() : sent.last().jsonBody();
    }

    // Declared in the derived struct, so it is destroyed before the database, client and clock it
    // was built on.
    ActivitiesRepository repository;
};

using Optional = std::optional<qint64>;

} // namespace

// QTest can hold a column only of a type known to the meta-object system, and this makes
// ActivityChanges one. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(ActivityChanges)

class TstActivitiesRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The expected query has a fixed order, team, then status, then past, while search takes the
    // status first.
    void searchSendsTheFilterThenPast_data()
    {
        QTest::addColumn<Optional>("statut");
        QTest::addColumn<Optional>("teamId");
        QTest::addColumn<QString>("query");

        // QTest stores a plain literal as a QString, so it fits the query column.
        QTest::newRow("no filter") << Optional() << Optional() << "past=1";
        QTest::newRow("team and status") << Optional(1) << Optional(4) << "equipe_id=4&statut=1&past=1";
        // Status 0 is a value and is sent; an empty optional is what leaves the parameter out.
        QTest::newRow("status only") << Optional(0) << Optional() << "statut=0&past=1";
        QTest::newRow("team only") << Optional() << Optional(12) << "equipe_id=12&past=1";
    }

    void searchSendsTheFilterThenPast()
    {
        QFETCH(Optional, statut);
        QFETCH(Optional, teamId);
        QFETCH(QString, query);

        Fixture f;
        f.server.setRoute("GET", QStringLiteral("/api/activities"), ScriptedResponse::json(200, pageOf("")));
        QVERIFY(test::awaitTask(f.repository.search(statut, teamId)).isEmpty());
        const auto sent = f.server.requestsTo(QStringLiteral("/api/activities"));
        QCOMPARE(sent.size(), 1);
        // Compared as text, so the order of the parameters counts as well as their values.
        QCOMPARE(sent.first().query.toString(), query);
    }

    // Each item is cached as received, one row per activity; a later search replaces it.
    void searchCachesOneRowPerActivity()
    {
        Fixture f;
        // The first search receives activities 9 and 5, the second receives 9 alone under a new
        // title.
        f.server.setRouteSequence(
            "GET", QStringLiteral("/api/activities"),
            {ScriptedResponse::json(200, pageOf(activityJson(9, "Avant") + "," + activityJson(5, "Cinq"))),
             ScriptedResponse::json(200, pageOf(activityJson(9, "Après")))});
        const QList<Activity> first = test::awaitTask(f.repository.search(std::nullopt, std::nullopt));
        QCOMPARE(first.size(), 2);
        QCOMPARE(first.at(0).titre, "Avant");
        QCOMPARE(first.at(1).titre, "Cinq");
        // The fixture had cached activity 5 as "Entraînement"; the received item has replaced that
        // row.
        QCOMPARE(json::parseJson(f.cached(QStringLiteral("5"))->data).at("titre"), "Cinq");

        // Without this minute both writes could carry the same time, and the check of updatedAt
        // could not tell a rewritten row from the old one.
        f.clock.setNow(f.clock.now().addSecs(60));
        test::awaitTask(f.repository.search(std::nullopt, std::nullopt));
        // Still two rows: 9 was overwritten, and 5 stays although the second answer no longer
        // lists it.
        QCOMPARE(f.rows().size(), 2);
        const std::optional<CachedEntity> row = f.cached(QStringLiteral("9"));
        QCOMPARE(json::parseJson(row->data), json::parseJson(activityJson(9, "Après")));
        QCOMPARE(row->updatedAt.toSecsSinceEpoch(), f.clock.now().toSecsSinceEpoch());
    }

    void answersWithoutListGiveNoActivityAndCacheNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("no body") << 204 << QByteArray();
        // An object where the list belongs counts as no list, not as an error.
        QTest::newRow("data not a list") << 200 << QByteArray(R"({"data": {"id": 9}})");
        QTest::newRow("no data") << 200 << QByteArray(R"({"total": 0})");
    }

    void answersWithoutListGiveNoActivityAndCacheNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        Fixture f;
        // The empty byte array of the "no body" row selects a response without a body; the other
        // rows go out as JSON.
        const ScriptedResponse answer =
            body.isEmpty() ? ScriptedResponse::empty(status) : ScriptedResponse::json(status, body);
        f.server.setRoute("GET", QStringLiteral("/api/activities"), answer);
        f.server.setRoute("GET", QStringLiteral("/api/activities/my"), answer);
        f.server.setRoute("GET", QStringLiteral("/api/activities/5/tasks"), answer);
        QVERIFY(test::awaitTask(f.repository.search(std::nullopt, std::nullopt)).isEmpty());
        QVERIFY(test::awaitTask(f.repository.myActivities()).isEmpty());
        QVERIFY(test::awaitTask(f.repository.tasks(5)).isEmpty());
        // The one row is activity 5 from the fixture; the three reads have added nothing.
        QCOMPARE(f.rows().size(), 1);
    }

    // A refused item fails the search with the reader's error once every row is written.
    void refusedItemFailsTheSearchAfterTheRowsAreWritten()
    {
        Fixture f;
        // The team has an id but no name, which the reader refuses.
        const QByteArray refused = R"({"id": 11, "id_utilisateur": 7, "titre": "Sans équipe nommée",
            "team": {"id": 3}})";
        f.server.setRoute("GET", QStringLiteral("/api/activities"),
                          ScriptedResponse::json(200, pageOf(activityJson(10, "Lue") + "," + refused)));
        // runTask keeps the exception as an outcome, so the rows can still be examined after the
        // failure.
        const auto outcome = test::runTask(f.repository.search(std::nullopt, std::nullopt));
        QVERIFY(outcome.threw<json::JsonTypeError>());
        QVERIFY(f.cached(QStringLiteral("10")).has_value());
        // The refused item has its row too, so caching does not depend on the item being readable
        // as an Activity.
        QVERIFY(f.cached(QStringLiteral("11")).has_value());
    }

    void myActivitiesTasksAndReportsAreReadInOrderAndNotCached()
    {
        Fixture f;
        f.server.setRoute("GET", QStringLiteral("/api/activities/my"),
                          ScriptedResponse::json(200, pageOf(activityJson(21, "A") + "," + activityJson(22, "B"))));
        f.server.setRoute("GET", QStringLiteral("/api/activities/5/tasks"),
                          ScriptedResponse::json(200, pageOf(R"({"id": 1, "id_utilisateur": 8, "id_activite": 5,
                              "tache": "Ballons", "statut": 1})")));
        // Reports come as a bare array here, while activities and tasks come inside the data of a
        // page.
        f.server.setRoute("GET", QStringLiteral("/api/activities/5/reports"),
                          ScriptedResponse::json(200, R"([{"id": 2, "id_utilisateur": 8, "performance": "Sprint",
                              "valeur": 12.5}, {"id": 3, "id_utilisateur": 9, "performance": "Tirs"}])"));
        const QList<Activity> mine = test::awaitTask(f.repository.myActivities());
        QCOMPARE(mine.size(), 2);
        // Id 22 was second in the answer and must be second in the result.
        QCOMPARE(mine.at(1).id, 22);
        const QList<ActivityTask> tasks = test::awaitTask(f.repository.tasks(5));
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.first().tache, "Ballons");
        const QList<ActivityReport> reports = test::awaitTask(f.repository.reports(5));
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports.at(0).valueLabel(), "12.5");
        // Report 3 carries no value, so its label falls back to a dash, while 12.5 in report 2 is
        // shown as it is.
        QCOMPARE(reports.at(1).valueLabel(), QStringLiteral("—"));
        // Still activity 5 alone; the same two items received by search would have added rows 21
        // and 22.
        QCOMPARE(f.rows().size(), 1);
    }

    void reportsWithoutBodyAreEmpty()
    {
        Fixture f;
        // A 200 without a body is read as an empty list rather than refused as invalid JSON.
        f.server.setRoute("GET", QStringLiteral("/api/activities/5/reports"), ScriptedResponse::empty(200));
        QVERIFY(test::awaitTask(f.repository.reports(5)).isEmpty());
    }

    void detailIsUnwrappedAndCached()
    {
        Fixture f;
        // The activity sits under an "activity" key, while list items are bare; fetchDetail has to
        // open that object to find the title.
        f.server.setRoute("GET", QStringLiteral("/api/activities/31"),
                          ScriptedResponse::json(200, "{\"activity\": " + activityJson(31, "Détail") + "}"));
        QCOMPARE(test::awaitTask(f.repository.fetchDetail(31)).titre, "Détail");
        QVERIFY(f.cached(QStringLiteral("31")).has_value());
    }

    void createSendsOnlyTheValuesGiven_data()
    {
        QTest::addColumn<QString>("lieu");
        QTest::addColumn<std::optional<QString>>("categorie");
        QTest::addColumn<std::optional<QString>>("genre");
        QTest::addColumn<Optional>("teamId");
        QTest::addColumn<QByteArray>("body");

        // These shared members stand without braces so that a row can append its own before
        // closing the object. The empty content stays in the body, unlike an empty place, category
        // or gender.
        const QByteArray base = R"("titre": "Stage", "contenu": "", "date": "2026-12-24", "heure": "08:00")";
        QTest::newRow("every value") << "Stade" << std::optional<QString>("U17") << std::optional<QString>("Mixte")
                                     << Optional(4)
                                     << "{" + base + R"(, "lieu": "Stade", "categorie": "U17", "genre": "Mixte",
                                            "id_equipe": 4})";
        // Three ways of giving nothing, an empty text, an empty optional and an optional holding
        // an empty text, lead to the same body without the key.
        QTest::newRow("empty place, no category, empty gender")
            << "" << std::optional<QString>() << std::optional<QString>("") << Optional() << "{" + base + "}";
        QTest::newRow("team alone") << "" << std::optional<QString>("") << std::optional<QString>() << Optional(6)
                                    << "{" + base + R"(, "id_equipe": 6})";
    }

    void createSendsOnlyTheValuesGiven()
    {
        QFETCH(QString, lieu);
        QFETCH(std::optional<QString>, categorie);
        QFETCH(std::optional<QString>, genre);
        QFETCH(Optional, teamId);
        QFETCH(QByteArray, body);

        Fixture f;
        f.server.setRoute("POST", QStringLiteral("/api/activities"),
                          ScriptedResponse::json(201, "{\"activity\": " + activityJson(40, "Stage") + "}"));
        // The form is filled by position: title, content, date, time, place, category, gender,
        // team. The last four come from the data row, so a change in the order of the fields has
        // to be followed here.
        const Activity created =
            test::awaitTask(f.repository.create({QStringLiteral("Stage"), QString(), QStringLiteral("2026-12-24"),
                                                 QStringLiteral("08:00"), lieu, categorie, genre, teamId}));
        // The id is the one the server answered, not a local one.
        QCOMPARE(created.id, 40);
        const boost::json::value sent = f.sentBody(QStringLiteral("/api/activities"));
        // Boost.JSON compares objects without regard to key order, so this checks the values, and
        // the order needs the comparison of texts that follows.
        QCOMPARE(sent, json::parseJson(body));
        // The keys go out in the form's order.
        QCOMPARE(json::serializeJson(sent), json::serializeJson(json::parseJson(body)));
        QVERIFY(f.cached(QStringLiteral("40")).has_value());
        // An answered creation leaves nothing waiting to be sent.
        QVERIFY(f.outbox().isEmpty());
    }

    void updateSendsTheGivenValuesEmptyTextsIncluded_data()
    {
        QTest::addColumn<ActivityChanges>("changes");
        QTest::addColumn<QByteArray>("body");

        // Fields that are not named stay empty optionals and are left out of the body.
        QTest::newRow("status alone") << ActivityChanges{.statut = 3} << QByteArray(R"({"statut": 3})");
        // QString() becomes an optional that holds an empty text, so it is sent as "", whereas
        // create drops such a place, category or gender. The last value, the status, is a truly
        // empty optional and has no key in the body.
        QTest::newRow("form values with empty texts")
            << ActivityChanges{QStringLiteral("Stage"),
                               QString(),
                               QStringLiteral("2026-12-24"),
                               QStringLiteral("08:00"),
                               QString(),
                               QString(),
                               QString(),
                               std::nullopt}
            << QByteArray(R"({"titre": "Stage", "contenu": "", "date": "2026-12-24", "heure": "08:00", "lieu": "",
                              "categorie": "", "genre": ""})");
    }

    void updateSendsTheGivenValuesEmptyTextsIncluded()
    {
        QFETCH(ActivityChanges, changes);
        QFETCH(QByteArray, body);

        Fixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/activities/5"),
                          ScriptedResponse::json(200, activityJson(5, "Du serveur")));
        const std::optional<Activity> updated = test::awaitTask(f.repository.update(5, changes));
        // The result is read from the answer: the title is "Du serveur" even in the row that sends
        // "Stage".
        QCOMPARE(updated->titre, "Du serveur");
        const boost::json::value sent = f.sentBody(QStringLiteral("/api/activities/5"));
        // Comparing the serialised texts checks the order of the keys along with their values.
        QCOMPARE(json::serializeJson(sent), json::serializeJson(json::parseJson(body)));
    }

    void offlineCreateQueuesTheWholePayloadAndReturnsALocalCopy()
    {
        Fixture f(false);
        const Activity local = test::awaitTask(f.repository.create(
            {QStringLiteral("Stage"), QStringLiteral("Trois jours"), QStringLiteral("2026-12-24"),
             QStringLiteral("08:00"), QStringLiteral("Bassam"), QStringLiteral("U17"), QStringLiteral("Mixte"), 4}));
        // The local id is the current time in milliseconds made negative, so it cannot equal a
        // positive id from the server. The virtual clock makes the exact value known to the test.
        QCOMPARE(local.id, -f.clock.now().toMSecsSinceEpoch());
        // The form holds neither a user nor a status; the local copy takes 0 and 1 for them.
        QCOMPARE(local.idUtilisateur, 0);
        QCOMPARE(local.statut, 1);
        QCOMPARE(local.idEquipe, Optional(4));
        // Place, category and gender were given, yet the returned copy leaves them empty; the
        // queued payload below does carry them.
        QCOMPARE(local.lieu, std::nullopt);
        QCOMPARE(local.categorie, std::nullopt);
        QCOMPARE(local.genre, std::nullopt);
        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 1);
        QCOMPARE(outbox.first().method, "POST");
        // The key of the local entity is a text starting with local_, distinct from the negative
        // number that the activity holds as its id.
        QVERIFY(outbox.first().localEntityId->startsWith(QStringLiteral("local_")));
        // The queued payload has the same keys as the body of an online creation, team included.
        QCOMPARE(json::parseJson(*outbox.first().payload),
                 json::parseJson(R"({"titre": "Stage", "contenu": "Trois jours", "date": "2026-12-24",
                     "heure": "08:00", "lieu": "Bassam", "categorie": "U17", "genre": "Mixte", "id_equipe": 4})"));
        // The pending operation and the cached row share this key, which ties one to the other.
        QVERIFY(f.cached(*outbox.first().localEntityId).has_value());
    }

    // A status change made offline is queued without error; the cached activity keeps its
    // owner and title and takes the new status.
    void offlineStatusChangeKeepsTheCachedActivity()
    {
        Fixture f(false);
        // The change has no title, so the cached activity 5 serves as the base: its status goes
        // from 0 to 1 and the checks below find the rest kept.
        const std::optional<Activity> local = test::awaitTask(f.repository.update(5, ActivityChanges{.statut = 1}));
        QVERIFY(local.has_value());
        QCOMPARE(local->statut, 1);
        QCOMPARE(local->titre, "Entraînement");
        QCOMPARE(local->idUtilisateur, 7);
        QCOMPARE(local->owner->prenoms, "Ibrahim");
        // The row is read back and must equal the returned activity, so the merge was stored as
        // well as returned.
        QCOMPARE(Activity::fromJson(json::objectValue(json::parseJson(f.cached(QStringLiteral("5"))->data))), *local);
        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 1);
        QCOMPARE(outbox.first().method, "PUT");
        QCOMPARE(outbox.first().localEntityId, "5");
        // The operation holds the change alone, not the merged activity.
        QCOMPARE(json::parseJson(*outbox.first().payload), json::parseJson(R"({"statut": 1})"));
    }

    // On an activity the cache does not hold, only the change is queued.
    void offlineStatusChangeOfAnUncachedActivityQueuesTheChangeAlone()
    {
        Fixture f(false);
        // Only activity 5 is cached, so there is nothing to apply status 3 to. The task still
        // succeeds, and its value is an empty optional.
        const auto outcome = test::runTask(f.repository.update(77, ActivityChanges{.statut = 3}));
        QVERIFY(outcome.succeeded());
        QCOMPARE(*outcome.value, std::nullopt);
        // No partial row is written for 77, although its operation is queued.
        QCOMPARE(f.cached(QStringLiteral("77")), std::nullopt);
        const QList<PendingOperation> outbox = f.outbox();
        QCOMPARE(outbox.size(), 1);
        QCOMPARE(outbox.first().localEntityId, "77");
    }

    // With a title the local copy is made of the sent values alone.
    void offlineUpdateWithATitleCachesTheSentValues()
    {
        Fixture f(false);
        // A title in the change is what separates this case from the status change above: the
        // cached row is no longer used as the base.
        const std::optional<Activity> local = test::awaitTask(f.repository.update(
            5, ActivityChanges{.titre = QStringLiteral("Nouveau"), .heure = QStringLiteral("18:00")}));
        QCOMPARE(local->titre, "Nouveau");
        // The cached user 7, the date 2026-12-20 and the owner are not carried over; fields that
        // were not sent take their empty or zero value.
        QCOMPARE(local->idUtilisateur, 0);
        QCOMPARE(local->heure, "18:00");
        QCOMPARE(local->date, std::nullopt);
        QCOMPARE(local->statut, 0);
        QCOMPARE(local->owner, std::nullopt);
        QCOMPARE(f.outbox().size(), 1);
    }

    void offlineDeleteQueuesAndMarksTheRowDeleted()
    {
        Fixture f(false);
        QVERIFY(test::runTask(f.repository.deleteActivity(5)).succeeded());
        QCOMPARE(f.outbox().first().method, "DELETE");
        // The row is kept and only flagged, so the presence of a row does not mean that the
        // activity still stands; deletedLocally has to be read too.
        QVERIFY(f.cached(QStringLiteral("5"))->deletedLocally);
    }

    void refusalsAndUnreachableServerBecomeFailures()
    {
        Fixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/activities/5"),
                          ScriptedResponse::json(403, R"({"message": "Action non autorisée."})"));
        // The server has answered, so its message and status travel to the caller inside the
        // Failure.
        const auto refused = test::runTask(f.repository.update(5, ActivityChanges{.statut = 1}));
        QCOMPARE(refused.errorAs<Failure>()->message(), "Action non autorisée.");
        QCOMPARE(refused.errorAs<Failure>()->statusCode(), 403);
        // An update is queued when the server cannot be reached, not when it refuses.
        QVERIFY(f.outbox().isEmpty());

        Fixture offline(false);
        const auto search = test::runTask(offline.repository.search(std::nullopt, std::nullopt));
        // Activity 5 is cached, yet an offline search reports the missing connection rather than
        // giving the cached rows.
        QCOMPARE(*search.errorAs<Failure>(), Failure::noConnection());
        // Joining and attendance fail without a connection, unlike update and deleteActivity,
        // which succeed offline by queueing.
        QCOMPARE(*test::runTask(offline.repository.join(5)).errorAs<Failure>(), Failure::noConnection());
        QCOMPARE(*test::runTask(offline.repository.setAttendance(5, true, std::nullopt)).errorAs<Failure>(),
                 Failure::noConnection());
    }

    void joinAndLeaveUseTheJoinPath()
    {
        Fixture f;
        // One answer has no body and the other is an empty object; both must count as success.
        f.server.setRoute("POST", QStringLiteral("/api/activities/5/join"), ScriptedResponse::empty(204));
        f.server.setRoute("DELETE", QStringLiteral("/api/activities/5/join"), ScriptedResponse::json(200, "{}"));
        QVERIFY(test::runTask(f.repository.join(5)).succeeded());
        QVERIFY(test::runTask(f.repository.leave(5)).succeeded());
        // The list holds both requests in the order they were sent; on this shared path, the
        // method alone tells joining from leaving.
        const auto sent = f.server.requestsTo(QStringLiteral("/api/activities/5/join"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).method, "POST");
        QCOMPARE(sent.at(1).method, "DELETE");
        QVERIFY(sent.at(0).body.isEmpty());
    }

    void taskWritesSendTheirBodies()
    {
        Fixture f;
        const QByteArray task = R"({"id": 3, "id_utilisateur": 8, "id_activite": 5, "tache": "Maillots", "statut": 2})";
        // This one route answers both creations below; for the second, only the body sent is
        // examined.
        f.server.setRoute("POST", QStringLiteral("/api/activities/5/tasks"), ScriptedResponse::json(201, task));
        // The status path starts from the task, not from its activity.
        f.server.setRoute("PUT", QStringLiteral("/api/tasks/3/status"), ScriptedResponse::empty(204));
        // Activity 5 goes into the path, while assignee 8 and team 4 go into the body.
        const std::optional<ActivityTask> created =
            test::awaitTask(f.repository.createTask(5, 8, QStringLiteral("Maillots"), 4));
        QCOMPARE(created->id, 3);
        QCOMPARE(json::serializeJson(f.sentBody(QStringLiteral("/api/activities/5/tasks"))),
                 R"({"id_utilisateur":8,"tache":"Maillots","id_equipe":4})");
        test::awaitTask(f.repository.createTask(5, 8, QStringLiteral("Sans équipe"), std::nullopt));
        // sentBody takes the last request, so this reads the second creation. Without a team the
        // key is absent, not null.
        QCOMPARE(json::serializeJson(f.sentBody(QStringLiteral("/api/activities/5/tasks"))),
                 R"({"id_utilisateur":8,"tache":"Sans équipe"})");
        // A 204 brings no task to read, so success is reported with an empty optional.
        QCOMPARE(test::awaitTask(f.repository.setTaskStatus(3, 2)), std::nullopt);
        QCOMPARE(json::serializeJson(f.sentBody(QStringLiteral("/api/tasks/3/status"))), R"({"statut":2})");
    }

    // A row gives the state asked for, the user when it is somebody else, the server's answer, the
    // body expected and the state to be returned.
    void attendanceSendsTheUserOfAnotherParticipantAndReturnsTheStoredState_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<Optional>("userId");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stored");

        QTest::newRow("own row") << true << Optional() << QByteArray(R"({"present": true})")
                                 << QByteArray(R"({"present":true})") << true;
        QTest::newRow("another participant") << false << Optional(9) << QByteArray(R"({"present": false})")
                                             << QByteArray(R"({"present":false,"id_utilisateur":9})") << false;
        // True is sent, the server answers false, and false is returned.
        QTest::newRow("the answer wins") << true << Optional() << QByteArray(R"({"present": false})")
                                         << QByteArray(R"({"present":true})") << false;
        // Without a body, the state that was sent is taken as stored, here true.
        QTest::newRow("no body") << true << Optional(9) << QByteArray()
                                 << QByteArray(R"({"present":true,"id_utilisateur":9})") << true;
        // A null tells nothing about the state, and the result is the false that was sent.
        QTest::newRow("null present") << false << Optional() << QByteArray(R"({"present": null})")
                                      << QByteArray(R"({"present":false})") << false;
        // An answer without the key is treated like one without a body: the true that was sent
        // comes back.
        QTest::newRow("no present") << true << Optional() << QByteArray(R"({"ok": 1})")
                                    << QByteArray(R"({"present":true})") << true;
    }

    void attendanceSendsTheUserOfAnotherParticipantAndReturnsTheStoredState()
    {
        QFETCH(bool, present);
        QFETCH(Optional, userId);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, body);
        QFETCH(bool, stored);

        Fixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/activities/5/attendance"),
                          answer.isEmpty() ? ScriptedResponse::empty(204) : ScriptedResponse::json(200, answer));
        QCOMPARE(test::awaitTask(f.repository.setAttendance(5, present, userId)), stored);
        QCOMPARE(json::serializeJson(f.sentBody(QStringLiteral("/api/activities/5/attendance"))), body);
    }

    void attendanceAnswerOfAnotherTypeFails()
    {
        Fixture f;
        // An absent or null state falls back on the value sent, but a text in its place is a type
        // error and must not be read as true.
        f.server.setRoute("PUT", QStringLiteral("/api/activities/5/attendance"),
                          ScriptedResponse::json(200, R"({"present": "oui"})"));
        QVERIFY(test::runTask(f.repository.setAttendance(5, true, std::nullopt)).threw<json::JsonTypeError>());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it for the program to link.
KELZA_TEST_MAIN(TstActivitiesRepository)
#include "tst_activities_repository.moc"
