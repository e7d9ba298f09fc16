/*
 * Checks how the admin dashboard is read from JSON and written back. The input is kept as
 * fragments of object members: one minimal, holding just an empty counts block, and one with each
 * part filled. The slots join further members to the minimal fragment, have it wrapped and parsed,
 * and hand the object to AdminDashboard::fromJson. From there they check the values read, the
 * exact text written, and which malformed answers must be refused with a JsonTypeError and which
 * fall back to defaults.
 */
#include "features/admin/data/models/admin_models.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// Takes members without their outer braces, so that callers can append more to a fragment with a
// plain + before it is closed here.
boost::json::object dashboardJson(const QByteArray &members)
{
    return json::parseJson("{" + members + "}").as_object();
}

// The JSON text as the writers serialise it.
QByteArray normalized(const QByteArray &text)
{
    // Parsing and serialising the expected text puts it in the form the serialiser gives its own
    // output, so blanks and the spelling of reals such as 5000.0 make no difference. The order of
    // the keys is kept and therefore still compared.
    return json::serializeJson(json::parseJson(text));
}

// The smallest answer that can be read: the counts block must be there and be an object, but it
// may be empty. Rows that expect success start from it.
const QByteArray counts = R"("counts": {})";

// Mixes the number forms the reader has to accept: whole numbers, a real (119.8) and numbers as
// text ("120"). The second week and the second event leave members out, to show the defaults
// beside complete entries.
const QByteArray whole = R"("counts": {"users": "120", "teams": 119.8, "fields": 13, "competitions": 13,
    "matches": 40, "matches_played": 30, "activities": 9, "goals": 77, "matches_today": 1,
    "new_users_this_month": 4},
  "results_by_month": [{"month": "2026-11", "home_wins": 3, "draws": "1", "away_wins": 2, "goals": 14,
    "matches": 6}],
  "matches_by_week": [{"week": 47, "matches": 3}, {"week": "48"}],
  "matches_played_this_month": "5",
  "managers": [{"id": 2, "nom": "Koné", "prenoms": "Awa", "avatar": null, "genre": "Féminin",
    "date_de_naissance": "1990-01-01", "telephone": "0700", "poste": "Président", "equipe": "ES Plateau",
    "depuis": "2025-09-01"}],
  "recent_events": [{"id": 8, "home": "Lions", "away": "Aigles", "date": "2026-12-01", "heure": "15:00",
    "statut": 3}, {"id": 9}],
  "activities": {"items": [{"id": 4, "titre": "Entraînement", "lieu": "Stade", "date": "2026-12-02",
    "heure": "09:00", "statut": 1, "equipe": "Lions"}], "finished": 3, "in_progress": "2"},
  "tasks": [{"id": 6, "tache": "Préparer les maillots", "statut": 1, "created_at": "2026-12-01",
    "nom_dest": "Bamba", "prenoms_dest": "Issa"}],
  "subscriptions_by_plan": [{"id": 1, "nom": "Club", "prix": "5000", "count": 3, "montant": 15000}],
  "performance_by_month": [{"month": "2026-11", "avg": "78.5"}],
  "top_performers": [{"id": 7, "nom": "Traoré", "prenoms": "Moussa", "avatar": "t.png", "moyenne": "78.5",
    "age": 25}])";

} // namespace

class TestAdminDashboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEveryPart()
    {
        const AdminDashboard dashboard = AdminDashboard::fromJson(dashboardJson(whole));
        QCOMPARE(dashboard.counts.users, 120);
        // The input is 119.8: a real counter is cut to its whole part, not rounded to 120.
        QCOMPARE(dashboard.counts.teams, 119);
        QCOMPARE(dashboard.counts.newUsersThisMonth, 4);
        QCOMPARE(dashboard.resultsByMonth.size(), 1);
        QCOMPARE(dashboard.resultsByMonth.first().draws, 1);
        // The second week gives its number as the text "48" and has no matches member, which then
        // reads as 0.
        QCOMPARE(dashboard.matchesByWeek.at(1).week, 48);
        QCOMPARE(dashboard.matchesByWeek.at(1).matches, 0);
        QCOMPARE(dashboard.matchesPlayedThisMonth, 5);
        // The family name comes first, then the given names, with one blank between.
        QCOMPARE(dashboard.managers.first().fullName(), QStringLiteral("Koné Awa"));
        QCOMPARE(dashboard.recentEvents.at(0).statut, 3);
        // The second event has only an id, so its statut falls back to 0.
        QCOMPARE(dashboard.recentEvents.at(1).statut, 0);
        QCOMPARE(dashboard.activities.items.first().titre, QStringLiteral("Entraînement"));
        QCOMPARE(dashboard.activities.inProgress, 2);
        QCOMPARE(dashboard.tasks.first().recipient(), QStringLiteral("Bamba Issa"));
        // The price came as the text "5000" and the amount as the whole number 15000; both are
        // held as reals.
        QCOMPARE(dashboard.subscriptionsByPlan.first().prix, 5000.0);
        QCOMPARE(dashboard.subscriptionsByPlan.first().montant, 15000.0);
        QCOMPARE(dashboard.performanceByMonth.first().avg, 78.5);
        QCOMPARE(dashboard.topPerformers.first().moyenne, 78.5);
        QCOMPARE(dashboard.topPerformers.first().age, 25);
        QCOMPARE(dashboard.topPerformers.first().fullName(), QStringLiteral("Traoré Moussa"));
    }

    // Reading must not lose or alter what the writer emits.
    void writtenThenReadIsEqual()
    {
        const AdminDashboard dashboard = AdminDashboard::fromJson(dashboardJson(whole));
        const boost::json::object written = dashboard.toJson();
        QCOMPARE(AdminDashboard::fromJson(written), dashboard);
        // Comparing the text as well catches a change in key order or number form between two
        // writings, which equality of the records need not show.
        QCOMPARE(json::serializeJson(AdminDashboard::fromJson(written).toJson()), json::serializeJson(written));
    }

    void writersEmitEveryKeyInOrder()
    {
        // Writes a dashboard read from nothing but empty counts. Keys are not dropped for lack of
        // data: counters come out as 0, lists as [] and the activities block with its three
        // members.
        const AdminDashboard empty = AdminDashboard::fromJson(dashboardJson(counts));
        QCOMPARE(json::serializeJson(empty.toJson()),
                 normalized(R"({"counts":{"users":0,"teams":0,"fields":0,"competitions":0,"matches":0,)"
                            R"("matches_played":0,"activities":0,"goals":0,"matches_today":0,)"
                            R"("new_users_this_month":0},"results_by_month":[],"matches_by_week":[],)"
                            R"("matches_played_this_month":0,"managers":[],"recent_events":[],)"
                            R"("activities":{"items":[],"finished":0,"in_progress":0},"tasks":[],)"
                            R"("subscriptions_by_plan":[],"performance_by_month":[],"top_performers":[]})"));
        const AdminDashboard full = AdminDashboard::fromJson(dashboardJson(whole));
        // A null avatar is written as null, so the key stays present.
        QCOMPARE(json::serializeJson(full.managers.first().toJson()),
                 normalized(R"({"id":2,"nom":"Koné","prenoms":"Awa","avatar":null,"genre":"Féminin",)"
                            R"("date_de_naissance":"1990-01-01","telephone":"0700","poste":"Président",)"
                            R"("equipe":"ES Plateau","depuis":"2025-09-01"})"));
        // The average was read from the text "78.5" and is written as a number.
        QCOMPARE(json::serializeJson(full.topPerformers.first().toJson()),
                 normalized(R"({"id":7,"nom":"Traoré","prenoms":"Moussa","avatar":"t.png","moyenne":78.5,"age":25})"));
        // Texts missing from the input come out as null, while the missing statut comes out as its
        // default, 0.
        QCOMPARE(json::serializeJson(full.recentEvents.at(1).toJson()),
                 normalized(R"({"id":9,"home":null,"away":null,"date":null,"heure":null,"statut":0})"));
        QCOMPARE(json::serializeJson(full.subscriptionsByPlan.first().toJson()),
                 normalized(R"({"id":1,"nom":"Club","prix":5000.0,"count":3,"montant":15000.0})"));
    }

    // Marks which answers must be refused. A missing or null optional part is accepted, but a part
    // of the wrong JSON type is not, and neither is an element lacking a text it requires.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("fails");
        QTest::newRow("no counts") << QByteArray(R"("managers": [])") << true;
        // Null does not stand in for the counts block, though it does for the lists and for
        // activities further down.
        QTest::newRow("counts null") << QByteArray(R"("counts": null)") << true;
        QTest::newRow("counts a list") << QByteArray(R"("counts": [])") << true;
        QTest::newRow("empty counts") << counts << false;
        QTest::newRow("lists null") << counts + R"(, "results_by_month": null, "managers": null, "tasks": null)"
                                    << false;
        QTest::newRow("empty list") << counts + R"(, "results_by_month": [])" << false;
        // A single object is not taken as a list of one.
        QTest::newRow("a list as an object") << counts + R"(, "results_by_month": {"month": "2026-11"})" << true;
        QTest::newRow("a list as text") << counts + R"(, "top_performers": "[]")" << true;
        // One bad element is enough to refuse the whole dashboard; it is not skipped.
        QTest::newRow("an element not an object") << counts + R"(, "matches_by_week": [3])" << true;
        QTest::newRow("activities null") << counts + R"(, "activities": null)" << false;
        QTest::newRow("activities without items") << counts + R"(, "activities": {"finished": 2})" << false;
        QTest::newRow("activities a list") << counts + R"(, "activities": [])" << true;
        QTest::newRow("activity items an object") << counts + R"(, "activities": {"items": {}})" << true;
        QTest::newRow("activity without title") << counts + R"(, "activities": {"items": [{"id": 1}]})" << true;
        QTest::newRow("plan without name") << counts + R"(, "subscriptions_by_plan": [{"id": 1, "prix": 5}])" << true;
        // The name of a plan is required but its price is not, so this row passes where the one
        // before it fails.
        QTest::newRow("plan price missing")
            << counts + R"(, "subscriptions_by_plan": [{"id": 1, "nom": "A"}])" << false;
        QTest::newRow("month without its text") << counts + R"(, "results_by_month": [{"matches": 2}])" << true;
        // The age has to be a JSON number, unlike the average, which the full answer gives as
        // text. The row below shows that both may be left out.
        QTest::newRow("performer age as text")
            << counts + R"(, "top_performers": [{"id": 1, "age": "25", "moyenne": 1}])" << true;
        QTest::newRow("performer age missing") << counts + R"(, "top_performers": [{"id": 1}])" << false;
        QTest::newRow("task without wording") << counts + R"(, "tasks": [{"id": 1}])" << true;
        // The statut of an event is read strictly: the text "3" is refused, although a counter may
        // come as text.
        QTest::newRow("event statut as text") << counts + R"(, "recent_events": [{"id": 1, "statut": "3"}])" << true;
        QTest::newRow("manager name a number") << counts + R"(, "managers": [{"id": 1, "nom": 4}])" << true;
    }

    void answers()
    {
        QFETCH(QByteArray, members);
        QFETCH(bool, fails);
        // An exception of another type does not satisfy the first branch. In the second the call
        // itself is the check, as an exception that escapes the slot fails the test.
        if (fails)
            QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AdminDashboard::fromJson(dashboardJson(members)));
        else
            AdminDashboard::fromJson(dashboardJson(members));
    }

    void emptyParts()
    {
        // A null activities block reads the same as a default one, and an empty counts block the
        // same as default counts.
        const AdminDashboard nullBlock = AdminDashboard::fromJson(dashboardJson(counts + R"(, "activities": null)"));
        QCOMPARE(nullBlock.activities, DashboardActivities());
        QCOMPARE(nullBlock.counts, DashboardCounts());
        // A block without items keeps its two counters. The 1.9 is cut to 1, the same rule as for
        // the main counts.
        const AdminDashboard noItems =
            AdminDashboard::fromJson(dashboardJson(counts + R"(, "activities": {"finished": 2, "in_progress": 1.9})"));
        QVERIFY(noItems.activities.items.isEmpty());
        QCOMPARE(noItems.activities.finished, 2);
        QCOMPARE(noItems.activities.inProgress, 1);
        // A missing price becomes 0.0 and the plan itself is kept.
        const AdminDashboard missingPrice =
            AdminDashboard::fromJson(dashboardJson(counts + R"(, "subscriptions_by_plan": [{"id": 1, "nom": "A"}])"));
        QCOMPARE(missingPrice.subscriptionsByPlan.first().prix, 0.0);
    }

    // A missing name and an empty one are treated alike: the blank between the names appears only
    // when both have text.
    void recipientsAndNames_data()
    {
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QString>("full");
        QTest::newRow("both") << QByteArray(R"("nom_dest": "Bamba", "prenoms_dest": "Issa")") << "Bamba Issa";
        QTest::newRow("family only") << QByteArray(R"("nom_dest": "Bamba", "prenoms_dest": "")") << "Bamba";
        QTest::newRow("given only") << QByteArray(R"("prenoms_dest": "Issa")") << "Issa";
        QTest::newRow("none") << QByteArray() << "";
    }

    void recipientsAndNames()
    {
        QFETCH(QByteArray, names);
        QFETCH(QString, full);
        // The comma is added only when there are names, since a trailing comma is not valid JSON.
        // Without names the text is {"id": 1, "tache": "T"}; the tache member is always given
        // because a task without it is refused.
        const QByteArray task = R"({"id": 1, "tache": "T")" + (names.isEmpty() ? "" : ", " + names) + "}";
        QCOMPARE(admin_models::DashboardTask::fromJson(json::parseJson(task).as_object()).recipient(), full);
    }
};

KELZA_TEST_GUILESS_MAIN(TestAdminDashboard)
#include "tst_admin_dashboard.moc"
