/*
 * Pins down how the player models read JSON that is loosely typed or incomplete, and the values
 * they derive from it. The tests parse a literal, pass the object to a model's fromJson() and
 * compare fields; the age test sets the birth date directly instead. Together they draw the line
 * between input that is tolerated, such as numbers sent as text or missing keys, and list shapes
 * that must raise JsonTypeError. The process time zone is moved to Tokyo first, because the age
 * cases depend on local and universal dates being different.
 */
#include "features/players/data/models/user_stats.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "shared/models/player_user.h"
#include "shared/models/user_page.h"
#include "support/test_main.h"

#include <QTest>

#include <ctime>

using namespace kelza;

// Lets an optional age travel through a test data column; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// as_object() throws when the outermost value is not an object, so the literals passed here need
// outer braces.
boost::json::object object(const char *json)
{
    return json::parseJson(QByteArray(json)).as_object();
}

PlayerUser playerUserOf(const char *json)
{
    return PlayerUser::fromJson(object(json));
}

} // namespace

class TestPlayerModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Ahead of universal time, so that zoned birth dates fall on another day.
        qputenv("TZ", "Asia/Tokyo");
        // Makes the C library take up the new TZ value; without it, local time could still follow
        // the zone read earlier.
        tzset();
    }

    void userReadsLooseValues()
    {
        // Several mismatches at once: a number sent as text, text sent as a number, an empty name,
        // an empty date and an object where a list belongs.
        const PlayerUser user =
            playerUserOf(R"({"id": "12", "nom": "", "prenoms": "Awa", "telephone": 225070000, )"
                         R"("date_inscription": "", "created_at": "2024-01-02", "positions": {"0": {}}})");
        QCOMPARE(user.id, 12);
        // Empty text counts as absent, not as an empty name.
        QCOMPARE(user.nom, std::nullopt);
        QCOMPARE(user.telephone, std::optional<QString>("225070000"));
        // The empty "date_inscription" is passed over and "created_at" is used in its place.
        QCOMPARE(user.memberSince, std::optional<QString>("2024-01-02"));
        // An object in place of the list reads as no positions, whereas a list holding a
        // non-object throws, as wrongListShapesFailTheRead() shows.
        QVERIFY(user.positions.isEmpty());
        QVERIFY(!user.hasSocials());
        // One social account is enough.
        QVERIFY(playerUserOf(R"({"twitter": "x.test/awa"})").hasSocials());
        QCOMPARE(playerUserOf("{}").id, 0);
    }

    // The rows follow the order of fallbacks: the name parts that are present, then the e-mail
    // address, then a fixed word. An empty part adds no stray space.
    void fullName_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("given name only") << QByteArray(R"({"nom": "", "prenoms": "Awa"})") << "Awa";
        QTest::newRow("family name first") << QByteArray(R"({"nom": "Diallo", "prenoms": "Awa"})") << "Diallo Awa";
        QTest::newRow("family name only") << QByteArray(R"({"nom": "Diallo"})") << "Diallo";
        QTest::newRow("e-mail") << QByteArray(R"({"email": "awa@kelza.test"})") << "awa@kelza.test";
        // The empty address is skipped like a missing one, so the fixed word is reached.
        QTest::newRow("nothing") << QByteArray(R"({"email": ""})") << "Utilisateur";
    }

    void fullName()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(PlayerUser::fromJson(json::parseJson(json).as_object()).fullName(), expected);
    }

    // The age is the difference in years, less one while this year's birthday is still ahead: 2024
    // - 2000 = 24, but 23 on 14 June for someone born on 15 June. A birth date that lies in the
    // future or cannot be read gives no age.
    void age_data()
    {
        QTest::addColumn<QString>("born");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<std::optional<int>>("expected");
        const std::optional<int> none;
        QTest::newRow("day before the birthday") << "2000-06-15" << QDate(2024, 6, 14) << std::optional<int>(23);
        QTest::newRow("birthday") << "2000-06-15" << QDate(2024, 6, 15) << std::optional<int>(24);
        QTest::newRow("earlier month") << "2000-06-15" << QDate(2024, 5, 30) << std::optional<int>(23);
        // In a year without 29 February the birthday counts from 1 March: 2023 - 2004 = 19, so 18
        // on the 28th and 19 a day later.
        QTest::newRow("29 February, 28th") << "2004-02-29" << QDate(2023, 2, 28) << std::optional<int>(18);
        QTest::newRow("29 February, 1 March") << "2004-02-29" << QDate(2023, 3, 1) << std::optional<int>(19);
        // Zero is a real age and must stay distinct from no age.
        QTest::newRow("born today") << "2024-06-15" << QDate(2024, 6, 15) << std::optional<int>(0);
        QTest::newRow("future") << "2024-06-16" << QDate(2024, 6, 15) << none;
        QTest::newRow("day first with slashes") << "15/06/2000" << QDate(2024, 6, 15) << none;
        QTest::newRow("empty") << "" << QDate(2024, 6, 15) << none;
        QTest::newRow("time without zone") << "2000-06-15 23:30:00" << QDate(2024, 6, 15) << std::optional<int>(24);
        // 23:30 universal time on the 14th is the 15th in Tokyo: the universal date counts.
        QTest::newRow("Z counts by universal date")
            << "2000-06-14T23:30:00Z" << QDate(2024, 6, 14) << std::optional<int>(24);
        // 01:00 at +02:00 is 23:00 universal time on the 14th, so the birthday has come on 14
        // June. Taking the date as written, the 15th, would give 23.
        QTest::newRow("offset") << "2000-06-15T01:00:00+02:00" << QDate(2024, 6, 14) << std::optional<int>(24);
    }

    // The current day is passed in, so the result does not depend on when the test runs.
    void age()
    {
        QFETCH(QString, born);
        QFETCH(QDate, today);
        QFETCH(std::optional<int>, expected);
        PlayerUser user;
        user.dateDeNaissance = born;
        QCOMPARE(user.age(today), expected);
    }

    void mainPosition()
    {
        // Two positions have statut 1, one of them as text. The first in list order wins, so the
        // answer is 2 and not 3.
        const PlayerUser user = playerUserOf(R"({"positions": [{"id": 1, "statut": 0}, {"id": 2, "statut": "1"}, )"
                                             R"({"id": 3, "statut": 1}]})");
        QCOMPARE(user.mainPosition()->id, 2);
        // With no statut equal to 1, the first position of the list is taken.
        QCOMPARE(playerUserOf(R"({"positions": [{"id": 1, "statut": 0}, {"id": 2, "statut": 2}]})").mainPosition()->id,
                 1);
        QCOMPARE(playerUserOf(R"({"positions": []})").mainPosition(), std::nullopt);
    }

    // The second position carries its team as plain text, to show that this loses the team but
    // does not fail the read.
    void positionReadsItsTeam()
    {
        const PlayerUser user =
            playerUserOf(R"({"positions": [ )"
                         R"({"id_equipe": "4", "numero_de_maillot": 10, "taille": "1.82", "poids": 75, )"
                         R"("team": {"nom": "Étoile", "logo": "teams/1.png"}}, )"
                         R"({"team": "Étoile"}]})");
        const PlayerPosition &first = user.positions.at(0);
        // The key is missing from the JSON; a position without a statut reads as 1.
        QCOMPARE(first.statut, 1);
        QCOMPARE(first.idEquipe, std::optional<qint64>(4));
        // Shirt numbers are kept as text, even when the server sends a number.
        QCOMPARE(first.numeroDeMaillot, std::optional<QString>("10"));
        QCOMPARE(first.taille, std::optional<double>(1.82));
        QCOMPARE(first.poids, std::optional<double>(75.0));
        QCOMPARE(first.teamName, std::optional<QString>("Étoile"));
        QCOMPARE(first.teamLogo, std::optional<QString>("teams/1.png"));
        QCOMPARE(user.positions.at(1).teamName, std::nullopt);
        QCOMPARE(user.positions.at(1).teamLogo, std::nullopt);
    }

    // A list entry that is not an object, or a wrong type where "skills" or "data" should be a
    // list, throws instead of being dropped.
    void wrongListShapesFailTheRead()
    {
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, PlayerUser::fromJson(object(R"({"positions": [1]})")));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, UserStats::fromJson(object(R"({"skills": {}})")));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, UserStats::fromJson(object(R"({"recent_events": ["but"]})")));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, UserPage::fromJson(object(R"({"data": "x"})")));
    }

    // The event types are chosen so that sorting would show: a map ordered by key would put
    // "Corners" before "Fautes".
    void statsKeepTheServerOrder()
    {
        const UserStats stats = UserStats::fromJson(object(
            R"({"total_goals": "5", "events_by_type": )"
            R"({"Buts Marqués": "3", "Fautes": null, "Corners": 2.0}, )"
            R"("skills": [{"performance": "Tête", "type": "Techniques", "valeur": "80"}, {"type": "Physiques"}, )"
            R"({"performance": "Saut", "type": "Techniques"}], )"
            R"("recent_events": [{"jeu": "Buts Marqués", "team": {"nom": "Étoile"}}]})"));
        QCOMPARE(stats.totalGoals, 5);
        QCOMPARE(stats.totalMatches, 0);
        // A null count keeps its entry with 0, and 2.0 reads as the whole number 2.
        const QList<QPair<QString, qint64>> expected{{"Buts Marqués", 3}, {"Fautes", 0}, {"Corners", 2}};
        QCOMPARE(stats.eventsByType, expected);
        QCOMPARE(stats.recentEvents.at(0).statut, 1);
        QCOMPARE(stats.recentEvents.at(0).teamName, std::optional<QString>("Étoile"));
        QCOMPARE(stats.skills.at(0).valeur, 80.0);
        QCOMPARE(stats.skills.at(1).performance, QString());
        QCOMPARE(stats.skills.at(1).valeur, 0.0);
        // The "Physiques" entry between the two matches is skipped, and the matches keep their
        // order, so "Saut" is at index 1.
        const QList<Skill> technical = stats.skillsOfType("Techniques");
        QCOMPARE(technical.size(), 2);
        QCOMPARE(technical.at(1).performance, "Saut");
        // A list here reads as no events, unlike "skills", where the wrong shape throws.
        QVERIFY(UserStats::fromJson(object(R"({"events_by_type": [1, 2]})")).eventsByType.isEmpty());
    }

    void pageDefaults()
    {
        // An empty object reads as one page without players: both page numbers default to 1, not
        // 0.
        const UserPage empty = UserPage::fromJson(object("{}"));
        QCOMPARE(empty.currentPage, 1);
        QCOMPARE(empty.lastPage, 1);
        QCOMPARE(empty.total, 0);
        QVERIFY(empty.data.isEmpty());
        const UserPage page = UserPage::fromJson(
            object(R"({"data": [{"id": 1}, {"id": "2"}], "current_page": "2", "last_page": 3, "total": "25"})"));
        QCOMPARE(page.data.size(), 2);
        QCOMPARE(page.data.at(1).id, 2);
        QCOMPARE(page.currentPage, 2);
        QCOMPARE(page.lastPage, 3);
        QCOMPARE(page.total, 25);
    }
};

KELZA_TEST_GUILESS_MAIN(TestPlayerModels)
#include "tst_player_models.moc"
