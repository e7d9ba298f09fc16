/*
 * Drives the activity, participant, task and report routes of the dev server and compares the
 * answers with the records in its store. ActivitiesPeer keeps two sessions open, and a test
 * switches between the organiser and another user by swapping the token that later calls send.
 * Expected lists are worked out from the demo records rather than written down, so most checks
 * follow the demo data when it grows. Tests that change an activity's state go through its
 * statuses in a fixed order, as an earlier step decides what a later one may do.
 */
#include "activities_api.h"
#include "list_api.h"
#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QDate>
#include <QJsonArray>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

// Serves for activities as well as for nested owner, team, user and participant objects. A value
// that is no object, or has no id, gives 0, which a comparison with a real id then catches.
qint64 idOfInDevServerActivities(const QJsonValue &record)
{
    return record.toObject().value(QStringLiteral("id")).toInteger();
}

// A set lets two lists be compared whatever their order, so the tests using it say nothing about
// sorting.
QSet<qint64> idsOf(const QJsonArray &items)
{
    QSet<qint64> ids;
    for (const QJsonValue &item : items)
        ids.insert(idOfInDevServerActivities(item));
    return ids;
}

// A null or missing participants value becomes an empty array through toArray, so such an activity
// simply has no participant.
bool hasParticipant(const QJsonObject &activity, qint64 userId)
{
    for (const QJsonValue &participant : activity.value(QStringLiteral("participants")).toArray()) {
        if (idOfInDevServerActivities(participant) == userId)
            return true;
    }
    return false;
}

// The signed-in peer with the demo activities at hand and a second account (the
// administrator, who has no further rights on activities).
class ActivitiesPeer : public SignedInPeer
{
public:
    // The base class leaves the manager signed in, and signIn overwrites token, so the manager's
    // token is saved first. The administrator's id has to be asked while his token is current; the
    // last line puts the manager back, and every test starts as him.
    ActivitiesPeer()
    {
        managerToken = token;
        signIn(adminEmail, adminPassword);
        adminToken = token;
        adminId = call("GET", QStringLiteral("/auth/user")).object().value(QStringLiteral("id")).toInteger();
        token = managerToken;
    }

    // Switching only changes the token sent by later calls. Both sessions stay open, so a test may
    // go back and forth without signing in again.
    void asAdmin() { token = adminToken; }
    void asManager() { token = managerToken; }

    // Reads the store directly, without going through a route, so a check does not depend on the
    // answer it verifies. An unknown id gives an empty object.
    QJsonObject stored(qint64 id) { return store().find(ActivitiesApi::table, id).value_or(QJsonObject()); }

    // A new activity of the demo manager, to come, without participant.
    qint64 plan(const QJsonObject &extra = {})
    {
        // The date is counted from today so that the activity stays in the future whenever the
        // tests run.
        QJsonObject body{{QStringLiteral("titre"), QStringLiteral("Séance vidéo")},
                         {QStringLiteral("contenu"), QStringLiteral("Analyse du dernier match.")},
                         {QStringLiteral("date"), QDate::currentDate().addDays(2).toString(Qt::ISODate)},
                         {QStringLiteral("heure"), QStringLiteral("18:30")}};
        // Inserting replaces an existing key, so a value in extra wins over the default above.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body.insert(it.key(), it.value());
        // A refused creation has no id in its answer and gives 0 here.
        return call("POST", QStringLiteral("/activities"), body).object().value(QStringLiteral("id")).toInteger();
    }

    // The query is appended after an "&", so it comes already encoded and without a leading
    // separator, such as "equipe_id=3&past=1". The size of 100 keeps all matches on one page as
    // long as the demo data stays below it.
    QJsonArray search(const QString &query)
    {
        return call("GET", QStringLiteral("/activities?per_page=100&") + query)
            .object()
            .value(QStringLiteral("data"))
            .toArray();
    }

    QString managerToken;
    QString adminToken;
    // Filled in by the constructor from the administrator's own session.
    qint64 adminId = 0;
};

} // namespace

class TestDevServerActivities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to come before the first peer, so that the standard paths are the test ones by then.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Guards the demo data itself: screens and other tests need an example of each variant, and
    // removing the last one fails here instead of leaving a case silently unexercised.
    void demoActivitiesShowEveryState()
    {
        ActivitiesPeer peer;
        const QList<QJsonObject> activities = peer.records(ActivitiesApi::table);
        QSet<int> statuses;
        // The conditional expressions below yield the counter itself, not a copy, so the += 1
        // lands in one of the two.
        int withTeam = 0, withoutTeam = 0, withoutPlace = 0, withoutList = 0, emptyList = 0, withParticipants = 0;
        for (const QJsonObject &activity : activities) {
            statuses.insert(activity.value(QStringLiteral("statut")).toInt());
            (activity.value(QStringLiteral("team")).isObject() ? withTeam : withoutTeam) += 1;
            // Only an explicit null counts; a record without the lieu key would not.
            withoutPlace += activity.value(QStringLiteral("lieu")).isNull() ? 1 : 0;
            // Three different shapes are told apart: no list at all (null or missing), a list with
            // nobody in it, and a list with people.
            const QJsonValue participants = activity.value(QStringLiteral("participants"));
            if (!participants.isArray())
                ++withoutList;
            else if (participants.toArray().isEmpty())
                ++emptyList;
            else
                ++withParticipants;
        }
        // Equality, not inclusion: a missing status fails, and so does one outside 0 to 3.
        QCOMPARE(statuses, (QSet<int>{0, 1, 2, 3}));
        QVERIFY(withTeam > 0 && withoutTeam > 0 && withoutPlace > 0);
        QVERIFY(withoutList > 0 && emptyList > 0 && withParticipants > 0);

        QSet<int> taskStatuses;
        for (const QJsonObject &task : peer.records(ActivitiesApi::tasksTable))
            taskStatuses.insert(task.value(QStringLiteral("statut")).toInt());
        QCOMPARE(taskStatuses, (QSet<int>{0, 1, 2, 3}));
        int valued = 0, unvalued = 0;
        // A report without a number, be it null or missing, counts as unvalued.
        for (const QJsonObject &report : peer.records(ActivitiesApi::reportsTable))
            (report.value(QStringLiteral("valeur")).isDouble() ? valued : unvalued) += 1;
        QVERIFY(valued > 0 && unvalued > 0);
    }

    // Each search is compared with the same filter applied here to the stored records.
    void searchFiltersByTeamStatusAndPast()
    {
        ActivitiesPeer peer;
        const QList<QJsonObject> all = peer.records(ActivitiesApi::table);
        // Taken from the first demo activity, which therefore has to belong to a team.
        const qint64 team = all.first().value(QStringLiteral("id_equipe")).toInteger();
        // Builds the ids a search should return by keeping the records that satisfy the given
        // condition.
        auto expected = [&all](const std::function<bool(const QJsonObject &)> &keep) {
            QSet<qint64> ids;
            for (const QJsonObject &activity : all) {
                if (keep(activity))
                    ids.insert(idOfInDevServerActivities(activity));
            }
            return ids;
        };
        QCOMPARE(idsOf(peer.search(QStringLiteral("past=1"))), expected([](const QJsonObject &) { return true; }));
        QCOMPARE(idsOf(peer.search(QStringLiteral("equipe_id=%1&past=1").arg(team))),
                 expected([team](const QJsonObject &a) { return a.value(QStringLiteral("id_equipe")) == team; }));
        const QSet<qint64> finishedOfTeam = expected([team](const QJsonObject &a) {
            return a.value(QStringLiteral("id_equipe")) == team && a.value(QStringLiteral("statut")) == 3;
        });
        // Without this check, an empty answer compared with an empty expectation would pass and
        // prove nothing.
        QVERIFY(!finishedOfTeam.isEmpty());
        QCOMPARE(idsOf(peer.search(QStringLiteral("equipe_id=%1&statut=3&past=1").arg(team))), finishedOfTeam);
        // ISO dates sort as text in calendar order ("2026-02-03" comes before "2026-12-24"), so
        // comparing the strings is enough. Today itself counts as upcoming.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QSet<qint64> upcoming =
            expected([&today](const QJsonObject &a) { return a.value(QStringLiteral("date")).toString() >= today; });
        // At least one demo activity must be past, otherwise past=0 and past=1 would give the same
        // list.
        QVERIFY(upcoming.size() < all.size());
        QCOMPARE(idsOf(peer.search(QStringLiteral("past=0"))), upcoming);
    }

    // The activities screen reads one answer without asking a size: it holds every activity.
    void theListAsTheScreenAsksHoldsEveryActivity()
    {
        ActivitiesPeer peer;
        const QList<QJsonObject> all = peer.records(ActivitiesApi::table);
        // The demo data must overflow one default page; only then does a full answer show that
        // this list is not cut at that size.
        QVERIFY(all.size() > ListApi::defaultPerPage);
        const QJsonObject page = peer.call("GET", QStringLiteral("/activities?past=1")).object();
        QCOMPARE(page.value(QStringLiteral("total")).toInt(), all.size());
        // Everything fits on page 1 even though no per_page was sent.
        QCOMPARE(page.value(QStringLiteral("last_page")).toInt(), 1);
        const QJsonArray data = page.value(QStringLiteral("data")).toArray();
        QCOMPARE(data.size(), all.size());
        QStringList titles;
        for (const QJsonValue &activity : data)
            titles.append(activity.toObject().value(QStringLiteral("titre")).toString());
        // No activity is planned in this test, so the title has to come from the demo data.
        QVERIFY(titles.contains(QStringLiteral("Séance vidéo")));
    }

    void myActivitiesAreOrganisedOrJoined()
    {
        ActivitiesPeer peer;
        QSet<qint64> expected;
        bool joinedOne = false;
        for (const QJsonObject &activity : peer.records(ActivitiesApi::table)) {
            const bool organised = activity.value(QStringLiteral("id_utilisateur")).toInteger() == peer.managerId;
            const bool joined = hasParticipant(activity, peer.managerId);
            // Remembers whether the manager takes part in an activity somebody else organises. If
            // none did, the joined half of the rule would go untested.
            joinedOne = joinedOne || (joined && !organised);
            if (organised || joined)
                expected.insert(idOfInDevServerActivities(activity));
        }
        QVERIFY(joinedOne);
        const Reply mine = peer.call("GET", QStringLiteral("/activities/my"));
        QCOMPARE(mine.status, 200);
        QCOMPARE(idsOf(mine.object().value(QStringLiteral("data")).toArray()), expected);
    }

    // Follows one activity from creation through an edit to its closed state; the steps build on
    // each other and cannot be reordered.
    void managerPlansEditsAndMovesAnActivity()
    {
        ActivitiesPeer peer;
        const qint64 team = peer.records(QStringLiteral("teams")).first().value(QStringLiteral("id")).toInteger();
        // The title has spaces to trim and the description is empty; no place and no status are
        // given, to see what the server fills in.
        const Reply created = peer.call("POST", QStringLiteral("/activities"),
                                        {{QStringLiteral("titre"), QStringLiteral("  Stage de Noël ")},
                                         {QStringLiteral("contenu"), QString()},
                                         {QStringLiteral("date"), QStringLiteral("2026-12-24")},
                                         {QStringLiteral("heure"), QStringLiteral("08:00")},
                                         {QStringLiteral("categorie"), QStringLiteral("U17")},
                                         {QStringLiteral("id_equipe"), team}});
        QCOMPARE(created.status, 201);
        const QJsonObject activity = created.object();
        const qint64 id = idOfInDevServerActivities(activity);
        QCOMPARE(activity.value(QStringLiteral("titre")).toString(), "Stage de Noël");
        // No status was sent: a new activity starts at 0.
        QCOMPARE(activity.value(QStringLiteral("statut")).toInt(), 0);
        // The organiser comes from the session, as the body names no user.
        QCOMPARE(activity.value(QStringLiteral("id_utilisateur")).toInteger(), peer.managerId);
        QCOMPARE(idOfInDevServerActivities(activity.value(QStringLiteral("owner"))), peer.managerId);
        QCOMPARE(idOfInDevServerActivities(activity.value(QStringLiteral("team"))), team);
        // The key has to be present with a null value; isNull would be false if it were missing.
        QVERIFY(activity.value(QStringLiteral("lieu")).isNull());
        // The answer and the stored record must be equal as a whole, nested owner and team
        // included.
        QCOMPARE(peer.stored(id), activity);

        // The form's edit: empty texts clear, the team and the status stay.
        const Reply edited = peer.call("PUT", QStringLiteral("/activities/%1").arg(id),
                                       {{QStringLiteral("titre"), QStringLiteral("Stage d'hiver")},
                                        {QStringLiteral("categorie"), QString()},
                                        {QStringLiteral("lieu"), QStringLiteral("Bassam")}});
        QCOMPARE(edited.status, 200);
        QCOMPARE(peer.stored(id).value(QStringLiteral("titre")).toString(), "Stage d'hiver");
        // An empty text sent by the form is stored as null, not as "".
        QVERIFY(peer.stored(id).value(QStringLiteral("categorie")).isNull());
        QCOMPARE(peer.stored(id).value(QStringLiteral("lieu")).toString(), "Bassam");
        QCOMPARE(peer.stored(id).value(QStringLiteral("id_equipe")).toInteger(), team);

        // Sends only the status, and returns the HTTP code so that the sequence below reads as a
        // table.
        auto move = [&peer, id](int statut) {
            return peer.call("PUT", QStringLiteral("/activities/%1").arg(id), {{QStringLiteral("statut"), statut}})
                .status;
        };
        // From 0 the jump to 3 is refused and 1 is accepted. From 1 there is no way back to 0, but
        // 3 is open. The expected codes depend on the status left by the previous line.
        QCOMPARE(move(3), 422);
        QCOMPARE(move(1), 200);
        QCOMPARE(move(1), 200); // the same status again (a change replayed)
        QCOMPARE(move(0), 422);
        QCOMPARE(move(3), 200);
        QCOMPARE(peer.stored(id).value(QStringLiteral("statut")).toInt(), 3);
        // At status 3 the activity is closed to other edits too, even one that touches the title
        // alone.
        QCOMPARE(
            peer.call("PUT", QStringLiteral("/activities/%1").arg(id), {{QStringLiteral("titre"), "Trop tard"}}).status,
            422);
    }

    // The POST rows send an incomplete or wrong new activity; the PUT rows send one bad value to
    // an activity that exists.
    void refusedWrites_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");

        QTest::newRow("empty title") << QByteArray("POST")
                                     << QJsonObject{{QStringLiteral("titre"), QStringLiteral(" ")},
                                                    {QStringLiteral("date"), "2026-12-24"}}
                                     << 422;
        QTest::newRow("no date") << QByteArray("POST") << QJsonObject{{QStringLiteral("titre"), QStringLiteral("A")}}
                                 << 422;
        QTest::newRow("unreadable date") << QByteArray("POST")
                                         << QJsonObject{{QStringLiteral("titre"), QStringLiteral("A")},
                                                        {QStringLiteral("date"), QStringLiteral("24/12/2026")}}
                                         << 422;
        // The body is otherwise complete, so the refusal is due to the team id, which no team has.
        QTest::newRow("unknown team") << QByteArray("POST")
                                      << QJsonObject{{QStringLiteral("titre"), QStringLiteral("A")},
                                                     {QStringLiteral("date"), QStringLiteral("2026-12-24")},
                                                     {QStringLiteral("id_equipe"), 99999}}
                                      << 422;
        QTest::newRow("wrong time") << QByteArray("PUT") << QJsonObject{{QStringLiteral("heure"), QStringLiteral("8h")}}
                                    << 422;
        QTest::newRow("unknown status") << QByteArray("PUT") << QJsonObject{{QStringLiteral("statut"), 7}} << 422;
    }

    void refusedWrites()
    {
        QFETCH(QByteArray, method);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);

        ActivitiesPeer peer;
        // The PUT rows need a target; for the POST rows this activity is a witness that must not
        // change. It is planned before the count is taken, so it is already included in it.
        const qint64 id = peer.plan();
        const qsizetype before = peer.records(ActivitiesApi::table).size();
        const QJsonObject stored = peer.stored(id);
        const QString path =
            method == "POST" ? QStringLiteral("/activities") : QStringLiteral("/activities/%1").arg(id);
        QCOMPARE(peer.call(method, path, body).status, status);
        QCOMPARE(peer.records(ActivitiesApi::table).size(), before);
        // The whole record is compared, so a refused edit that still altered some other field
        // would show.
        QCOMPARE(peer.stored(id), stored);
    }

    // Tells two rights apart: managing an activity belongs to its organiser, and planning a new
    // one to a manager.
    void onlyTheOrganiserManagesAnActivity()
    {
        ActivitiesPeer peer;
        const qint64 id = peer.plan();
        // The administrator did not organise this activity, and his role gives him no way round
        // that.
        peer.asAdmin();
        const QString path = QStringLiteral("/activities/%1").arg(id);
        QCOMPARE(peer.call("PUT", path, {{QStringLiteral("statut"), 1}}).status, 403);
        QCOMPARE(peer.call("DELETE", path).status, 403);
        QCOMPARE(peer.call("POST", path + QStringLiteral("/tasks"),
                           {{QStringLiteral("id_utilisateur"), peer.adminId}, {QStringLiteral("tache"), "Ballons"}})
                     .status,
                 403);
        // None of the refused calls moved the activity from its first status.
        QCOMPARE(peer.stored(id).value(QStringLiteral("statut")).toInt(), 0);

        // A user who is no manager plans nothing.
        QJsonObject admin = peer.store().find(QStringLiteral("users"), peer.managerId).value();
        // The record edited is that of managerId, written straight into the store; his session
        // stays valid and later calls see the new status.
        admin.insert(QStringLiteral("statut"), 1);
        peer.store().replace(QStringLiteral("users"), admin);
        peer.asManager();
        const qsizetype before = peer.records(ActivitiesApi::table).size();
        QCOMPARE(peer.call("POST", QStringLiteral("/activities"),
                           {{QStringLiteral("titre"), "A"}, {QStringLiteral("date"), "2026-12-24"}})
                     .status,
                 403);
        QCOMPARE(peer.records(ActivitiesApi::table).size(), before);

        // The same user, no longer able to plan, may still delete what he organised.
        QCOMPARE(peer.call("DELETE", path).status, 200);
        QVERIFY(!peer.store().find(ActivitiesApi::table, id));
    }

    // The two users take turns on one activity, so each block relies on the participants and the
    // status left by the one before.
    void joinLeaveAndAttendance()
    {
        ActivitiesPeer peer;
        const qint64 id = peer.plan();
        const QString path = QStringLiteral("/activities/%1").arg(id);
        QCOMPARE(peer.call("POST", path + QStringLiteral("/join")).status, 422); // the organiser

        peer.asAdmin();
        QCOMPARE(peer.call("POST", path + QStringLiteral("/join")).status, 200);
        // Joining twice is accepted and changes nothing: the list below still has a single entry.
        QCOMPARE(peer.call("POST", path + QStringLiteral("/join")).status, 200);
        QJsonArray participants = peer.stored(id).value(QStringLiteral("participants")).toArray();
        QCOMPARE(participants.size(), 1);
        // The pivot links the activity to the user; its statut is 0 right after joining.
        QCOMPARE(participants.first().toObject().value(QStringLiteral("pivot")).toObject(),
                 (QJsonObject{{QStringLiteral("id_activite"), id},
                              {QStringLiteral("id_utilisateur"), peer.adminId},
                              {QStringLiteral("statut"), 0}}));
        // The detail carries the participants and their pivots.
        QCOMPARE(peer.call("GET", path).object().value(QStringLiteral("participants")).toArray(), participants);

        // Without id_utilisateur the attendance is that of the caller, who may declare his own.
        const Reply own = peer.call("PUT", path + QStringLiteral("/attendance"), {{QStringLiteral("present"), true}});
        QCOMPARE(own.status, 200);
        QCOMPARE(own.object().value(QStringLiteral("present")), QJsonValue(true));
        // Naming someone else is reserved for the organiser, here the manager himself.
        QCOMPARE(peer.call("PUT", path + QStringLiteral("/attendance"),
                           {{QStringLiteral("present"), true}, {QStringLiteral("id_utilisateur"), peer.managerId}})
                     .status,
                 403);
        // A text is no boolean: the value is refused instead of being interpreted.
        QCOMPARE(peer.call("PUT", path + QStringLiteral("/attendance"), {{QStringLiteral("present"), "oui"}}).status,
                 422);

        peer.asManager();
        const Reply marked =
            peer.call("PUT", path + QStringLiteral("/attendance"),
                      {{QStringLiteral("present"), false}, {QStringLiteral("id_utilisateur"), peer.adminId}});
        QCOMPARE(marked.status, 200);
        QCOMPARE(marked.object().value(QStringLiteral("present")), QJsonValue(false));
        participants = peer.stored(id).value(QStringLiteral("participants")).toArray();
        // Marked absent, the participant's pivot reads 0, the same value as just after joining.
        QCOMPARE(participants.first()[QStringLiteral("pivot")][QStringLiteral("statut")].toInt(), 0);

        peer.asAdmin();
        QCOMPARE(peer.call("DELETE", path + QStringLiteral("/join")).status, 200);
        QVERIFY(peer.stored(id).value(QStringLiteral("participants")).toArray().isEmpty());
        // Leaving is not repeatable the way joining is: a second time there is nothing to leave,
        // and the answer is 422.
        QCOMPARE(peer.call("DELETE", path + QStringLiteral("/join")).status, 422);

        // A closed activity takes nobody in.
        peer.asManager();
        QCOMPARE(peer.call("PUT", path, {{QStringLiteral("statut"), 2}}).status, 200);
        peer.asAdmin();
        QCOMPARE(peer.call("POST", path + QStringLiteral("/join")).status, 422);
    }

    // The codes below depend on who is signed in and on the task's current status, so the switches
    // of user are part of the sequence.
    void tasksFollowTheirAssigneeAndOrganiser()
    {
        ActivitiesPeer peer;
        const qint64 id = peer.plan();
        const QString path = QStringLiteral("/activities/%1").arg(id);
        peer.asAdmin();
        // A task can only go to a participant, so the administrator joins before he is given one.
        QCOMPARE(peer.call("POST", path + QStringLiteral("/join")).status, 200);
        peer.asManager();
        QCOMPARE(peer.call("POST", path + QStringLiteral("/tasks"),
                           {{QStringLiteral("id_utilisateur"), peer.managerId}, {QStringLiteral("tache"), "Plots"}})
                     .status,
                 422); // not a participant
        const Reply created =
            peer.call("POST", path + QStringLiteral("/tasks"),
                      {{QStringLiteral("id_utilisateur"), peer.adminId}, {QStringLiteral("tache"), " Ballons "}});
        QCOMPARE(created.status, 201);
        const QJsonObject task = created.object();
        QCOMPARE(task.value(QStringLiteral("tache")).toString(), "Ballons");
        QCOMPARE(task.value(QStringLiteral("statut")).toInt(), 0);
        // The owner of a task is the user it is assigned to, not the organiser who created it.
        QCOMPARE(idOfInDevServerActivities(task.value(QStringLiteral("owner"))), peer.adminId);
        const QString status = QStringLiteral("/tasks/%1/status").arg(idOfInDevServerActivities(task));
        // Sends the change as whoever is signed in at the moment of the call, which is why the
        // same lambda serves both users.
        auto set = [&peer, &status](int statut) {
            return peer.call("PUT", status, {{QStringLiteral("statut"), statut}}).status;
        };
        QCOMPARE(set(1), 403); // only the assignee takes it
        peer.asAdmin();
        QCOMPARE(set(3), 403); // only the organiser cancels
        QCOMPARE(set(1), 200);
        QCOMPARE(set(2), 200);
        // The same request by the same user was a 403 three lines above. Once the task is done,
        // its state decides and the answer is 422.
        QCOMPARE(set(3), 422); // done stays done

        // Read as the assignee: the list is open to a participant, not to the organiser alone.
        const QJsonArray listed =
            peer.call("GET", path + QStringLiteral("/tasks")).object().value(QStringLiteral("data")).toArray();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first()[QStringLiteral("statut")].toInt(), 2);

        peer.asManager();
        QCOMPARE(peer.call("DELETE", path).status, 200);
        // The count is that of the table without the task created above, so it has to follow when
        // demo tasks are added or removed.
        QVERIFY(peer.records(ActivitiesApi::tasksTable).size() == 4);
    }

    void reportsAreABareListWithTheirPlayer()
    {
        ActivitiesPeer peer;
        // The first stored report chooses the activity, so at least one report is sure to be
        // listed.
        const QJsonObject report = peer.records(ActivitiesApi::reportsTable).first();
        const qint64 activity = report.value(QStringLiteral("id_activite")).toInteger();
        qsizetype expected = 0;
        for (const QJsonObject &r : peer.records(ActivitiesApi::reportsTable))
            expected += r.value(QStringLiteral("id_activite")).toInteger() == activity ? 1 : 0;
        const Reply reports = peer.call("GET", QStringLiteral("/activities/%1/reports").arg(activity));
        QCOMPARE(reports.status, 200);
        // The answer is an array at its root, without the data key and counters of the paged
        // lists.
        const QJsonArray items = reports.array();
        QCOMPARE(items.size(), expected);
        // The order is that of the store: the first stored report also comes first in the answer.
        QCOMPARE(idOfInDevServerActivities(items.first()), idOfInDevServerActivities(report));
        QCOMPARE(idOfInDevServerActivities(items.first()[QStringLiteral("user")]),
                 report.value(QStringLiteral("id_utilisateur")).toInteger());
        // Needs the last report of this activity in the demo data to have no value, with the key
        // still served as null.
        QVERIFY(items.last()[QStringLiteral("valeur")].isNull());
        QCOMPARE(peer.call("GET", QStringLiteral("/activities/99999/reports")).status, 404);
    }
};

KELZA_TEST_MAIN(TestDevServerActivities)
#include "tst_dev_server_activities.moc"
