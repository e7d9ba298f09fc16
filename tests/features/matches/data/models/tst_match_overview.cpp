/*
 * Checks how a match overview is read from JSON, where strictness depends on the place. The match
 * is required and read strictly, while a block around it that is missing or of the wrong type
 * becomes empty, and list entries that are no objects are dropped. Inside a well-formed block some
 * values are converted leniently, such as statistics, and others fail the whole overview when
 * their type is wrong. The cases build their text around one shared valid match.
 */
#include "features/matches/data/models/match_overview.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// Kept as a QByteArray so that the raw literals around it can be joined with plus, which two bare
// literals could not. The cases that expect success and most of those that expect a refusal
// contain it.
const QByteArray validMatch = R"({"id": 5, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20})";

// An overview holding the valid match and `extra` (members of a JSON object, no braces).
MatchOverview overviewWith(const QByteArray &extra = {})
{
    // The outer object stays open here and gets its closing brace when it is parsed, leaving room
    // for the extra members.
    QByteArray text = R"({"match": )" + validMatch;
    if (!extra.isEmpty())
        text += ", " + extra;
    return MatchOverview::fromJson(json::parseJson(text + "}").as_object());
}

} // namespace

class TestMatchOverview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The match is the only block an overview needs. The others start out empty rather than
    // absent, so callers can go through them without a check.
    void aMatchAloneGivesEmptyBlocks()
    {
        const MatchOverview overview = overviewWith();
        QCOMPARE(overview.match.id, 5);
        QVERIFY(overview.events.isEmpty());
        QCOMPARE(overview.officials, MatchOfficials());
        QVERIFY(overview.homeStats.isEmpty());
        QVERIFY(overview.awayStats.isEmpty());
        // Qt compares doubles with a tolerance relative to the smaller one, which shrinks to
        // nothing when 0.0 is expected. The possession must therefore be exactly 0.
        QCOMPARE(overview.homePossession, 0.0);
        QCOMPARE(overview.awayPossession, 0.0);
        QVERIFY(overview.homeScorers.isEmpty() && overview.awayScorers.isEmpty());
        QVERIFY(overview.rankings.isEmpty() && overview.media.isEmpty());
        QVERIFY(overview.homeSelection.isEmpty() && overview.awaySelection.isEmpty());
    }

    // A block of the wrong JSON type counts as not sent and raises no error. This concerns the
    // block itself only; a wrong value inside a proper block can still fail the read.
    void blocksOfTheWrongTypeAreEmpty()
    {
        // Each block gets a type it cannot use: an object where a list belongs, a list or text
        // where an object belongs, or a number, text or null in place of a list.
        const MatchOverview overview =
            overviewWith(R"("evenements": {"id": 1}, "officiels": ["Koné"], "stats_domicile": [4],)"
                         R"( "stats_exterieur": "Buts", "buteurs_domicile": 3, "classements": null,)"
                         R"( "medias": {}, "selection_domicile": "none")");
        QVERIFY(overview.events.isEmpty());
        QCOMPARE(overview.officials, MatchOfficials());
        QVERIFY(overview.homeStats.isEmpty());
        QVERIFY(overview.awayStats.isEmpty());
        QVERIFY(overview.homeScorers.isEmpty());
        QVERIFY(overview.rankings.isEmpty());
        QVERIFY(overview.media.isEmpty());
        QVERIFY(overview.homeSelection.isEmpty());
    }

    void listsKeepTheirObjectsOnlyInOrder()
    {
        // The 7, the "x" and the null are dropped without leaving gaps, so the event with id 2
        // ends up at position 1. It is kept despite its status 0, since reading the list does not
        // filter by validity.
        const MatchOverview overview = overviewWith(
            R"("evenements": [7, {"id": 1, "id_match": 5, "id_equipe": 10, "id_utilisateur": 3, "jeu": "Corners",)"
            R"( "temps": "12:00"}, "x", {"id": 2, "id_match": 5, "id_equipe": 0, "id_utilisateur": 0,)"
            R"( "jeu": "Pause", "temps": "45:00", "statut": 0}],)"
            R"( "buteurs_exterieur": [null, {"id": 9, "nom": "Bamba", "prenoms": "Moussa"}])");
        QCOMPARE(overview.events.size(), 2);
        QCOMPARE(overview.events.at(0).jeu, QStringLiteral("Corners"));
        QCOMPARE(overview.events.at(1).statut, 0);
        QCOMPARE(overview.awayScorers.size(), 1);
        QCOMPARE(overview.awayScorers.first().fullName(), QStringLiteral("Moussa Bamba"));
    }

    // Each value is read twice, once as a statistic, which is an integer, and once as a
    // possession, which is a double. Neither reading throws; what cannot be used becomes 0.
    void countsAndPossession_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("possession");
        QTest::newRow("integer") << QByteArray("4") << qint64(4) << 4.0;
        // The count is cut toward zero while the possession keeps its fraction, so 4.9 gives 4 and
        // 4.9, and -2.9 gives -2 and -2.9.
        QTest::newRow("real") << QByteArray("4.9") << qint64(4) << 4.9;
        QTest::newRow("negative real") << QByteArray("-2.9") << qint64(-2) << -2.9;
        QTest::newRow("whole text") << QByteArray(R"("4")") << qint64(4) << 4.0;
        // Text is accepted as a count only if it is a whole number. "55.5" gives 0 and not 55,
        // although a bare 4.9 is cut to 4.
        QTest::newRow("real text") << QByteArray(R"("55.5")") << qint64(0) << 55.5;
        QTest::newRow("no number") << QByteArray(R"("abc")") << qint64(0) << 0.0;
        QTest::newRow("null") << QByteArray("null") << qint64(0) << 0.0;
        QTest::newRow("boolean") << QByteArray("true") << qint64(0) << 0.0;
        // Size matters differently for the two readings. 1e400 is too large for a double and gives
        // 0 in both, while 1e300 is a valid double, so only the count falls to 0.
        QTest::newRow("beyond a double") << QByteArray("1e400") << qint64(0) << 0.0;
        QTest::newRow("beyond 64 bits") << QByteArray("1e300") << qint64(0) << 1e300;
        // This is the largest unsigned 64-bit value, about twice the signed maximum. The count
        // must become 0 and not wrap around to -1.
        QTest::newRow("beyond 64 bits, unsigned")
            << QByteArray("18446744073709551615") << qint64(0) << 18446744073709551615.0;
        // Text that names an infinity must not get through as an infinite possession.
        QTest::newRow("infinite text") << QByteArray(R"("inf")") << qint64(0) << 0.0;
    }

    void countsAndPossession()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, count);
        QFETCH(double, possession);
        const MatchOverview overview =
            overviewWith(R"("stats_domicile": {"Buts Marqués": )" + value +
                         R"(, "Corners": 2}, "possession_domicile": )" + value + R"(, "possession_exterieur": "44.5")");
        // The fallback of -1 tells a key that was dropped from one stored with 0. An unusable
        // count has to keep its key.
        QCOMPARE(overview.homeStats.value(QStringLiteral("Buts Marqués"), -1), count);
        // An unusable value leaves its neighbours alone.
        QCOMPARE(overview.homeStats.value(QStringLiteral("Corners")), 2);
        QCOMPARE(overview.homePossession, possession);
        QCOMPARE(overview.awayPossession, 44.5);
    }

    void selectionRows()
    {
        // The ids come as a number, as text and as a real, and all are accepted: "32" gives 32 and
        // 33.7 gives 33. The match's own id is stricter and refuses text.
        const MatchOverview overview = overviewWith(
            R"("selection_domicile": [{"id": 31, "nom": "Koné", "prenoms": "Awa", "poste": "Gardien de But",)"
            R"( "age": 19, "statut": 1}, {"id": "32", "nom": "Bamba"}, {"id": 33.7, "prenoms": "Yann", "age": "x",)"
            R"( "statut": "1"}, {"id": 34, "nom": 7, "prenoms": null, "age": null, "statut": 2}])");
        const QList<SelectedPlayer> rows = overview.homeSelection;
        QCOMPARE(rows.size(), 4);
        // Two names are built from the same parts: the first has the family name in front, "Koné
        // Awa", and the last has the given names in front, "Awa Koné".
        QCOMPARE(rows.at(0),
                 (SelectedPlayer{31, QStringLiteral("Koné Awa"), std::nullopt, QStringLiteral("Gardien de But"), 19, 1,
                                 QStringLiteral("Awa Koné")}));
        // Without "statut" not convoked, without "age" no age.
        QCOMPARE(rows.at(1),
                 (SelectedPlayer{32, QStringLiteral("Bamba"), std::nullopt, std::nullopt, std::nullopt, 0,
                                 QStringLiteral("Bamba")}));
        // An age that is no number is 0.
        QCOMPARE(
            rows.at(2),
            (SelectedPlayer{33, QStringLiteral("Yann"), std::nullopt, std::nullopt, 0, 1, QStringLiteral("Yann")}));
        // A name sent as a number is turned into text, and null given names add neither text nor a
        // blank. The null age below stays absent, unlike the age "x" of the row before, which
        // gives 0.
        QCOMPARE(rows.at(3).name, QStringLiteral("7"));
        QCOMPARE(rows.at(3).fullName, QStringLiteral("7"));
        QCOMPARE(rows.at(3).age, std::nullopt);
        // The status is kept as the number received, not reduced to yes or no.
        QCOMPARE(rows.at(3).statut, 2);
    }

    void rankingRows()
    {
        const MatchOverview overview = overviewWith(
            R"("classements": [{"player": {"nom": "Koné", "prenoms": "Awa", "avatar": "users/a.png"},)"
            R"( "team": {"nom": "ES Plateau", "logo": "teams/1.png"}, "buts": 2, "passes": "1", "CJ": 1.5, "CR": null},)"
            R"( {"player": "Bamba", "buts": 1}])");
        // The second row stays although its player is only text, because the row itself is an
        // object.
        QCOMPARE(overview.rankings.size(), 2);
        // The counts follow the lenient rules: "1" gives 1, 1.5 is cut to 1 and null gives 0.
        QCOMPARE(overview.rankings.at(0),
                 (MatchPlayerRank{QStringLiteral("Koné Awa"), QStringLiteral("users/a.png"),
                                  QStringLiteral("ES Plateau"), QStringLiteral("teams/1.png"), 2, 1, 1, 0}));
        // Without team: an empty team name and no logo; a player that is no object: no name.
        QCOMPARE(overview.rankings.at(1),
                 (MatchPlayerRank{QString(), std::nullopt, QString(), std::nullopt, 1, 0, 0, 0}));
    }

    // The overview names the touch referees with shorter keys than a match record does, without
    // the "de".
    void officialsUseTheirOwnKeys()
    {
        // The second touch referee is given under the match record's key, so it must not be picked
        // up. The first commentator is missing and the second is null, and both are read as
        // absent.
        const MatchOverview overview =
            overviewWith(R"("officiels": {"arbitre_principal": "Serge Yao", "arbitre_touche_1": "Awa Koné",)"
                         R"( "arbitre_de_touche_2": "ignored", "commentateur_2": null, "chronometreur": "Eric Boka",)"
                         R"( "annonciateur_public": "Ibrahim Koné"})");
        QCOMPARE(overview.officials.arbitrePrincipal, QStringLiteral("Serge Yao"));
        QCOMPARE(overview.officials.arbitreTouche1, QStringLiteral("Awa Koné"));
        QCOMPARE(overview.officials.arbitreTouche2, std::nullopt);
        QCOMPARE(overview.officials.commentateur1, std::nullopt);
        QCOMPARE(overview.officials.commentateur2, std::nullopt);
        QCOMPARE(overview.officials.chronometreur, QStringLiteral("Eric Boka"));
        QCOMPARE(overview.officials.annonciateurPublic, QStringLiteral("Ibrahim Koné"));
    }

    // Rows hold plain text and leave the parsing to the test, so that the exception is raised
    // inside its try block.
    void oneBadStrictValueFailsTheWholeOverview_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        // A missing match is reported at match.id, its first required key, just like a match that
        // is no object in the next row.
        QTest::newRow("no match") << QByteArray(R"({"evenements": []})") << "match.id";
        QTest::newRow("match that is no object") << QByteArray(R"({"match": [1]})") << "match.id";
        QTest::newRow("match id as text")
            << QByteArray(R"({"match": {"id": "5", "id_utilisateur": 2, "id_equipe_domicile": 10,)"
                          R"( "id_equipe_exterieur": 20}})")
            << "match.id";
        QTest::newRow("event without time")
            << QByteArray(R"({"match": )" + validMatch +
                          R"(, "evenements": [{"id": 1, "id_match": 5, "id_equipe": 10, "id_utilisateur": 3,)"
                          R"( "jeu": "Corners"}]})")
            << "evenements[0].temps";
        QTest::newRow("scorer without id")
            << QByteArray(R"({"match": )" + validMatch + R"(, "buteurs_domicile": [{"nom": "Bamba"}]})")
            << "buteurs_domicile[0].id";
        // The first photo has no path and is accepted, so the index in the error is 1. A missing
        // path is fine, a path of the wrong type is not.
        QTest::newRow("photo path as number")
            << QByteArray(R"({"match": )" + validMatch + R"(, "medias": [{"id": 1}, {"id": 2, "fichier": 4}]})")
            << "medias[1].fichier";
        QTest::newRow("official as number")
            << QByteArray(R"({"match": )" + validMatch + R"(, "officiels": {"chronometreur": 12}})")
            << "officiels.chronometreur";
        QTest::newRow("selection post as number")
            << QByteArray(R"({"match": )" + validMatch + R"(, "selection_exterieur": [{"id": 1, "poste": 3}]})")
            << "selection_exterieur[0].poste";
        // A team name in a ranking must be text, whereas a player's name in a selection may be a
        // number.
        QTest::newRow("ranking team name as number")
            << QByteArray(R"({"match": )" + validMatch + R"(, "classements": [{"team": {"nom": 4}}]})")
            << "classements[0].team.nom";
    }

    // Passes when reading throws a JsonTypeError that begins with the path. The wording after the
    // path is left free.
    void oneBadStrictValueFailsTheWholeOverview()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        try {
            MatchOverview::fromJson(json::parseJson(json).as_object());
            QFAIL("the overview was read");
        } catch (const json::JsonTypeError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(path), error.what());
        }
    }
};

KELZA_TEST_APPLESS_MAIN(TestMatchOverview)
#include "tst_match_overview.moc"
