/*
 * Checks how MemberStatsBundle reads the two parts of an answer, the counters by user id and the
 * list of skills, and how skillOf searches the latter. Counters are read leniently, entry by
 * entry, while skills of a wrong kind throw. Each test parses a literal and compares the resulting
 * bundle.
 */
#include "features/teams/data/models/member_stats.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// The root must be an object, since as_object throws on anything else.
MemberStatsBundle bundleOf(const char *text)
{
    return MemberStatsBundle::fromJson(json::parseJson(QByteArray(text)).as_object());
}

} // namespace

class TestMemberStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An entry needs a key that is a number and a value that is an object. "x" fails the first
    // condition and "13": 5 the second, so only 12 remains, with "3" read as 3 and the missing
    // counters at 0.
    void countersKeepOnlyNumberedObjects()
    {
        const MemberStatsBundle bundle = bundleOf(R"({"stats": {"12": {"buts": "3"}, "x": {"buts": 1}, "13": 5}})");
        QCOMPARE(bundle.stats.size(), 1);
        QCOMPARE(bundle.stats.value(12), (MemberCounters{3, 0, 0}));
        QVERIFY(bundle.skills.isEmpty());
    }

    void shapesOfTheTwoMembers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("counters");
        QTest::addColumn<qsizetype>("skills");

        QTest::newRow("empty") << QByteArray("{}") << qsizetype(0) << qsizetype(0);
        // "stats" of the wrong kind and a null "skills" are both read as empty.
        QTest::newRow("stats a list, skills null")
            << QByteArray(R"({"stats": [1], "skills": null})") << qsizetype(0) << qsizetype(0);
        // The expected counters are 2, 1, 1: the decimals of 1.9 are cut and "1" is read as a
        // number.
        QTest::newRow("all three counters")
            << QByteArray(R"({"stats": {"4": {"buts": 2, "passes": 1.9, "cartons": "1"}}})") << qsizetype(1)
            << qsizetype(0);
        QTest::newRow("two skills") << QByteArray(R"({"skills": [{"id": 1}, {"id": "2"}]})") << qsizetype(0)
                                    << qsizetype(2);
    }

    void shapesOfTheTwoMembers()
    {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, counters);
        QFETCH(qsizetype, skills);
        const MemberStatsBundle bundle = bundleOf(text.constData());
        QCOMPARE(bundle.stats.size(), counters);
        QCOMPARE(bundle.skills.size(), skills);
        // Only the row with three counters gets here; first() needs a map that is not empty.
        if (counters)
            QCOMPARE(bundle.stats.first(), (MemberCounters{2, 1, 1}));
    }

    // Unlike "stats", a "skills" that is an object, or a list holding a number, fails the whole
    // reading.
    void skillsOfAnotherKindFail()
    {
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, bundleOf(R"({"skills": {"id": 1}})"));
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, bundleOf(R"({"skills": [3]})"));
    }

    // Skills are searched in the order of the answer. For user 12 and "Vitesse", id 1 is skipped
    // because it belongs to user 13 and id 2 comes before id 3; asking for the type "Physiques"
    // moves the match on to id 3.
    void skillOfTakesTheFirstMatch()
    {
        const MemberStatsBundle bundle = bundleOf(R"({"skills": [
            {"id": 1, "id_utilisateur": 13, "performance": "Vitesse", "type": "Physiques"},
            {"id": 2, "id_utilisateur": 12, "performance": "Vitesse", "type": "Techniques"},
            {"id": 3, "id_utilisateur": 12, "performance": "Vitesse", "type": "Physiques"},
            {"id": 4, "id_utilisateur": 12, "performance": "Dribble", "type": "Techniques"}]})");
        QCOMPARE(bundle.skillOf(12, QStringLiteral("Vitesse"))->id, 2);
        QCOMPARE(bundle.skillOf(12, QStringLiteral("Vitesse"), QStringLiteral("Physiques"))->id, 3);
        QCOMPARE(bundle.skillOf(13, QStringLiteral("Dribble")), std::nullopt);
        // All the criteria must hold at once: user 12 has "Dribble", but under "Techniques".
        QCOMPARE(bundle.skillOf(12, QStringLiteral("Dribble"), QStringLiteral("Physiques")), std::nullopt);
        QCOMPARE(MemberStatsBundle::empty.skillOf(12, QStringLiteral("Vitesse")), std::nullopt);
    }
};

KELZA_TEST_GUILESS_MAIN(TestMemberStats)
#include "tst_member_stats.moc"
