/*
 * Checks how TeamDashboard and the types inside it read the server's JSON, without a server or a
 * container. Literals are parsed by a small helper and handed to fromJson, then single fields or
 * whole values are compared. The tests draw the line between what is tolerated, such as missing
 * keys and numbers written as text, and the wrong shapes that throw a JsonTypeError.
 */
#include "features/teams/data/models/team_dashboard.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// The root has to be a JSON object: as_object throws on any other kind.
boost::json::object object(const char *json)
{
    return json::parseJson(QByteArray(json)).as_object();
}

} // namespace

class TestTeamDashboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Missing keys, a null "statistics" and an "activities" that is a number all give the same
    // value as a default dashboard.
    void emptyAnswer()
    {
        const TeamDashboard dashboard = TeamDashboard::fromJson(object("{}"));
        QCOMPARE(dashboard, TeamDashboard());
        QCOMPARE(dashboard.statistics.averageGoals, 0.0);
        QCOMPARE(TeamDashboard::fromJson(object(R"({"statistics": null, "activities": 3})")), TeamDashboard());
    }

    // Integers may come as text ("7" gives 7) or with decimals (3.9 is cut to 3), but text with
    // decimals is no integer: "3.9" gives 0. For a decimal field, "1.5" does give 1.5.
    void looseNumbers()
    {
        const TeamDashboard dashboard = TeamDashboard::fromJson(
            object(R"({"statistics": {"wins": "7", "draws": 3.9, "defeats": "3.9", "average_goals": "1.5"},)"
                   R"( "activities": {"finished": "2", "ongoing": 1, "items": [{"titre": "Entraînement"}]},)"
                   R"( "recent_matches": [{"away_goals": 2, "home": 4, "away": {"id": 3}}]})"));
        QCOMPARE(dashboard.statistics.wins, 7);
        QCOMPARE(dashboard.statistics.draws, 3);
        QCOMPARE(dashboard.statistics.defeats, 0);
        QCOMPARE(dashboard.statistics.averageGoals, 1.5);
        QCOMPARE(dashboard.finished, 2);
        QCOMPARE(dashboard.ongoing, 1);
        QCOMPARE(dashboard.activities.at(0).titre, "Entraînement");
        const RecentMatch &match = dashboard.recentMatches.at(0);
        // A missing score stays absent rather than 0, which would read as a real result.
        QCOMPARE(match.homeGoals, std::nullopt);
        QCOMPARE(match.awayGoals, std::optional<qint64>(2));
        // "home" is a number, not an object, so there is no team; "away" is an object without a
        // name, so the team exists and shows a dash.
        QCOMPARE(match.home, std::nullopt);
        QCOMPARE(match.away->nom, "—");
    }

    // A null count becomes 0 and an empty category is kept, while "Féminin", whose value is not an
    // object, is dropped. The expected order Senior, Cadet, Junior is that of the answer, not the
    // alphabetical one.
    void categoryMatrixKeepsTheServerOrder()
    {
        const TeamDashboard dashboard = TeamDashboard::fromJson(
            object(R"({"category_matrix": {"Masculin": {"Senior": "4", "Cadet": null, "Junior": 2}, "Féminin": 3,)"
                   R"( "Mixte": {}}})"));
        const CategoryMatrix expected{{"Masculin", {{"Senior", 4}, {"Cadet", 0}, {"Junior", 2}}}, {"Mixte", {}}};
        QCOMPARE(dashboard.categoryMatrix, expected);
    }

    // A null part of the name is left out, giving "Awa" without a trailing space. No owner at all
    // gives no name, whereas an owner without names gives an empty one.
    void taskOwners()
    {
        const TeamDashboard dashboard = TeamDashboard::fromJson(
            object(R"({"tasks": [{"owner": {"prenoms": "Awa", "nom": null}}, {"tache": "Maillots"}, {"owner": {}}]})"));
        QCOMPARE(dashboard.tasks.at(0).ownerName, std::optional<QString>("Awa"));
        QCOMPARE(dashboard.tasks.at(1).ownerName, std::nullopt);
        QCOMPARE(dashboard.tasks.at(1).tache, "Maillots");
        QCOMPARE(dashboard.tasks.at(2).ownerName, std::optional<QString>(""));
    }

    // A list in place of the statistics throws, and so does a list holding something other than
    // objects. A "tasks" that is no list at all is only read as empty.
    void wrongShapesFail()
    {
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, TeamDashboard::fromJson(object(R"({"statistics": []})")));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, TeamDashboard::fromJson(object(R"({"tasks": ["x"]})")));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError,
                                 TeamDashboard::fromJson(object(R"({"activities": {"items": [1]}})")));
        QVERIFY(TeamDashboard::fromJson(object(R"({"tasks": "x", "top_performers": {}})")).tasks.isEmpty());
    }

    // The month number is brought into 1 to 12: "2024-13" gives December and "2024-00" January.
    // Whatever cannot be read gives January as well, including "2024-3", which is one character
    // short and so does not give March.
    void shortLabel_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("label");
        QTest::newRow("march") << "2024-03"
                               << "mars";
        QTest::newRow("february") << "2024-02"
                                  << "févr";
        QTest::newRow("august") << "2024-08"
                                << "août";
        QTest::newRow("empty") << ""
                               << "janv";
        QTest::newRow("thirteen") << "2024-13"
                                  << "déc";
        QTest::newRow("zero") << "2024-00"
                              << "janv";
        QTest::newRow("six characters") << "2024-3"
                                        << "janv";
        QTest::newRow("letters") << "2024-xx"
                                 << "janv";
    }

    void shortLabel()
    {
        QFETCH(QString, month);
        QFETCH(QString, label);
        MonthResult result;
        result.month = month;
        QCOMPARE(result.shortLabel(), label);
    }

    void performerAge()
    {
        const boost::json::object performer = object(
            R"({"id": 5, "prenoms": "Awa", "nom": "Diallo", "date_de_naissance": "2000-06-15", "moyenne": "72.5"})");
        // The day is passed in so that the age does not depend on when the test runs. On 14 June
        // 2024 the birthday is one day away: 2024 - 2000 - 1 = 23.
        QCOMPARE(team_dashboard::TopPerformer::fromJson(performer, QDate(2024, 6, 14)).age, std::optional<int>(23));
        const team_dashboard::TopPerformer onBirthday =
            team_dashboard::TopPerformer::fromJson(performer, QDate(2024, 6, 15));
        QCOMPARE(onBirthday.age, std::optional<int>(24));
        QCOMPARE(onBirthday.name, "Awa Diallo");
        QCOMPARE(onBirthday.moyenne, 72.5);
        // A birth date in the future is not clamped: 1999 - 2000 is -1, less one more because 15
        // June has not come by 1 January, hence -2.
        QCOMPARE(team_dashboard::TopPerformer::fromJson(performer, QDate(1999, 1, 1)).age, std::optional<int>(-2));
        // A date that is not in the year-month-day form gives no age instead of an error.
        QCOMPARE(team_dashboard::TopPerformer::fromJson(object(R"({"date_de_naissance": "15/06/2000"})")).age,
                 std::nullopt);
    }
};

KELZA_TEST_GUILESS_MAIN(TestTeamDashboard)
#include "tst_team_dashboard.moc"
