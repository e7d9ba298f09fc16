/*
 * Checks how Team, its members and its statistics are read from JSON and how a team is written
 * back. The reading side shows which values are converted, which are replaced by a default and
 * which throw. The writing side is checked by a round trip, in which only the members are lost.
 * Other tests fix the rules for a member's position, id and displayed name.
 */
#include "features/teams/data/models/team.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// Takes a literal whose root must be an object; a JsonTypeError from fromJson passes through to
// the caller.
Team parsedTeam(const char *json)
{
    return Team::fromJson(json::parseJson(QByteArray(json)).as_object());
}

} // namespace

class TestTeamModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ids are read from text ("12") or cut to an integer (12.9 gives 12); unreadable text gives 0.
    // A null "statut" becomes 1, not 0, so 1 is the default of that field.
    void lenientTeam()
    {
        const Team team = parsedTeam(R"({"id": "12", "nom": "", "statut": null})");
        QCOMPARE(team.id, 12);
        QCOMPARE(team.nom, QString());
        QCOMPARE(team.statut, 1);
        QCOMPARE(team.idUtilisateur, 0);
        QVERIFY(team.members.isEmpty());
        QVERIFY(team.competitions.isEmpty());
        QCOMPARE(team.statistics, std::nullopt);
        QCOMPARE(team.owner, std::nullopt);
        QCOMPARE(parsedTeam(R"({"id": 12.9})").id, 12);
        QCOMPARE(parsedTeam(R"({"id": "abc"})").id, 0);
    }

    // A value of the wrong kind is read as absent, but once "members" or "competitions" is a list,
    // each element must be an object: one wrong element throws and the whole team is refused.
    void wrongShapesReadAsEmpty()
    {
        QCOMPARE(parsedTeam(R"({"statistics": [1]})").statistics, std::nullopt);
        QCOMPARE(parsedTeam(R"({"statistics": "x"})").statistics, std::nullopt);
        QVERIFY(parsedTeam(R"({"members": {"a": {}}})").members.isEmpty());
        // The count is a field of its own: 12 members may be announced while the list is empty, so
        // neither can be deduced from the other.
        const Team counted = parsedTeam(R"({"members_count": 12})");
        QCOMPARE(counted.membersCount, std::optional<qint64>(12));
        QVERIFY(counted.members.isEmpty());
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, parsedTeam(R"({"members": [{}, 3]})"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, parsedTeam(R"({"competitions": ["x"]})"));
    }

    // The older key gives way to "goals_for" only when it is missing or null. A value that is
    // present but unreadable still wins and gives 0, not 5.
    void statisticsAlternativeKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("goalsScored");
        QTest::newRow("alternative only") << QByteArray(R"({"goals_for": 5})") << qint64(5);
        QTest::newRow("first null") << QByteArray(R"({"goals_scored": null, "goals_for": 5})") << qint64(5);
        QTest::newRow("first unreadable") << QByteArray(R"({"goals_scored": "x", "goals_for": 5})") << qint64(0);
        QTest::newRow("first wins") << QByteArray(R"({"goals_scored": "3", "goals_for": 5})") << qint64(3);
    }

    void statisticsAlternativeKeys()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, goalsScored);
        QCOMPARE(TeamStatistics::fromJson(json::parseJson(json).as_object()).goalsScored, goalsScored);
    }

    // The position kept is the one whose id_equipe is the team's id: 71 for team 4. When none
    // matches, the first one is taken, here 80.
    void memberPosition()
    {
        const Team team =
            parsedTeam(R"({"id": 4, "members": [)"
                       R"({"id": 7, "positions": [{"id": 70, "id_equipe": 9}, {"id": 71, "id_equipe": 4}]},)"
                       R"({"id": 8, "positions": [{"id": 80, "id_equipe": 9}, {"id": 81, "id_equipe": 10}]},)"
                       R"({"id": 9, "positions": []}]})");
        QCOMPARE(team.members.at(0).position->id, 71);
        // id() is the id of the position when there is one and the user's id otherwise, which is
        // why the third member answers 9.
        QCOMPARE(team.members.at(0).id(), 71);
        QCOMPARE(team.members.at(1).position->id, 80);
        QCOMPARE(team.members.at(2).position, std::nullopt);
        QCOMPARE(team.members.at(2).id(), 9);
        // hasMember looks for the user's id, 7, and not for the value of id(), 71; mixing the two
        // up would miss members who have a position.
        QVERIFY(team.hasMember(7));
        QVERIFY(!team.hasMember(71));
        QVERIFY(!Team().hasMember(0));
    }

    // An owner is shown with the family name first, a member with the given names first. A missing
    // part leaves no stray space.
    void namesInBothOrders()
    {
        const Team team = parsedTeam(R"({"owner": {"nom": "Koné", "prenoms": "Ibrahim"},)"
                                     R"( "members": [{"nom": "Koné", "prenoms": "Ibrahim"}, {"nom": ""}]})");
        QCOMPARE(team.owner->fullName(), "Koné Ibrahim");
        QCOMPARE(team.members.at(0).fullName(), "Ibrahim Koné");
        QCOMPARE(team.members.at(1).fullName(), QString());
        QCOMPARE(parsedTeam(R"({"owner": {"prenoms": "Ibrahim"}})").owner->fullName(), "Ibrahim");
    }

    // The keys are compared in order, and absent values such as "lieu" are written as null rather
    // than skipped.
    void writesEveryKeyButMembers()
    {
        const Team team = parsedTeam(R"({"id": 4, "id_utilisateur": 2, "nom": "Étoile", "members_count": 3,)"
                                     R"( "statistics": {"goals_for": 5}, "owner": {"id": 2},)"
                                     R"( "members": [{"id": 7}], "competitions": [{"id": 1, "nom": "Coupe"}],)"
                                     R"( "updated_at": "2026-01-02T10:00:00Z"})");
        const boost::json::object written = team.toJson();
        QStringList keys;
        for (const boost::json::key_value_pair &entry : written)
            keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
        QCOMPARE(keys,
                 QStringList({"id", "id_utilisateur", "nom", "lieu", "logo", "statut", "members_count", "statistics",
                              "owner", "competitions", "created_at", "updated_at"}));
        QVERIFY(written.at("lieu").is_null());
        // Read from "goals_for" but written under "goals_scored", so the written form uses a
        // single key.
        QCOMPARE(written.at("statistics").as_object().at("goals_scored").as_int64(), 5);
        // Reading the written object back gives the same team apart from the members, which toJson
        // leaves out; they are cleared here for the comparison.
        Team expected = team;
        expected.members.clear();
        QCOMPARE(Team::fromJson(written), expected);
    }
};

KELZA_TEST_GUILESS_MAIN(TestTeamModels)
#include "tst_team_models.moc"
