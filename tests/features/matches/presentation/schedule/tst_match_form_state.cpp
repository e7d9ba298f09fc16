/*
 * Checks how the state behind the match form is filled and read back. initial() builds a state
 * from an optional match, an optional competition id and the friendly flag, draft() turns it into
 * what is sent, and setCompetition() changes the type of match in between. The tests start from
 * one fully described match and alter single values, so a difference in the result comes from that
 * value.
 */
#include "features/matches/presentation/schedule/match_form_state.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

namespace {

// The referee and the announcer are the only officials assigned; the five between them keep their
// defaults, so the round trip also covers unassigned posts.
MatchGame editedMatch()
{
    MatchGame match;
    match.id = 5;
    match.idCompetition = 4;
    match.idEquipeDomicile = 10;
    match.idEquipeExterieur = 20;
    match.dateDebut = QStringLiteral("2026-12-20");
    match.heureDebut = QStringLiteral("09:30:00");
    match.categorie = QStringLiteral("Senior");
    match.genre = QStringLiteral("Féminin");
    match.lieu = 2;
    match.idArbitrePrincipal = 31;
    match.idAnnonciateurPublic = 37;
    return match;
}

} // namespace

class TestMatchFormState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row sets one source against the others: the competition of the match (4) wins over the
    // passed one (6), and friendly wins over a passed one and gives 0.
    void competitionOfANewPage_data()
    {
        QTest::addColumn<bool>("withMatch");
        QTest::addColumn<std::optional<qint64>>("passed");
        QTest::addColumn<bool>("friendly");
        QTest::addColumn<qint64>("competitionId");
        QTest::newRow("nothing") << false << std::optional<qint64>() << false << qint64(0);
        QTest::newRow("passed") << false << std::optional<qint64>(6) << false << qint64(6);
        QTest::newRow("the match's first") << true << std::optional<qint64>(6) << false << qint64(4);
        QTest::newRow("friendly") << false << std::optional<qint64>(6) << true << qint64(0);
    }

    void competitionOfANewPage()
    {
        QFETCH(bool, withMatch);
        QFETCH(std::optional<qint64>, passed);
        QFETCH(bool, friendly);
        QFETCH(qint64, competitionId);
        const std::optional<MatchGame> match = withMatch ? std::optional<MatchGame>(editedMatch()) : std::nullopt;
        QCOMPARE(MatchFormState::initial(match, passed, friendly).competitionId, competitionId);
    }

    // An edited match gives every value; its draft sends them back, the officials 0 when unassigned.
    void editedMatchRoundTrips()
    {
        const MatchFormState state = MatchFormState::initial(editedMatch(), std::nullopt, false);
        QCOMPARE(state.time, QTime(9, 30));
        QCOMPARE(state.date, QDate(2026, 12, 20));
        // Index 0 is the main referee and index 6 the public announcer, so 31 and 37 must land at
        // the two ends, with 0 for each unassigned post.
        QCOMPARE(state.officials, (std::array<qint64, 7>{31, 0, 0, 0, 0, 0, 37}));
        QVERIFY(state.isComplete());
        MatchDraft expected;
        expected.id = 5;
        expected.idEquipeDomicile = 10;
        expected.idEquipeExterieur = 20;
        expected.dateDebut = QStringLiteral("2026-12-20");
        // The stored "09:30:00" becomes QTime(9, 30) and goes back without its seconds, so the
        // draft differs from the match here.
        expected.heureDebut = QStringLiteral("09:30");
        expected.idCompetition = 4;
        expected.categorie = QStringLiteral("Senior");
        expected.genre = QStringLiteral("Féminin");
        expected.lieu = 2;
        expected.idArbitrePrincipal = 31;
        expected.idAnnonciateurPublic = 37;
        QCOMPARE(state.draft(5), expected);
    }

    // "1600" has no colon and gives no time at all, while "x:y" has one and gives 0 for each part
    // that is no number, hence midnight. The second row also carries an offered category and
    // gender, as the contrast to the first.
    void storedValuesNotOffered_data()
    {
        QTest::addColumn<QString>("categorie");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("heure");
        QTest::addColumn<std::optional<QTime>>("time");
        QTest::newRow("unknown category and gender, no colon") << "Vétérans"
                                                               << "Mixte"
                                                               << "1600" << std::optional<QTime>();
        QTest::newRow("hour and minute that are no numbers") << "Major"
                                                             << "Masculin"
                                                             << "x:y" << std::optional<QTime>(QTime(0, 0));
    }

    // A category or a gender the form does not offer starts unset; a time without colon too.
    void storedValuesNotOffered()
    {
        QFETCH(QString, categorie);
        QFETCH(QString, genre);
        QFETCH(QString, heure);
        QFETCH(std::optional<QTime>, time);
        MatchGame match = editedMatch();
        match.categorie = categorie;
        match.genre = genre;
        match.heureDebut = heure;
        const MatchFormState state = MatchFormState::initial(match, std::nullopt, false);
        // Both rows pair an offered category with an offered gender or neither, so one flag serves
        // the two checks below.
        const bool offered = categorie == QStringLiteral("Major");
        QCOMPARE(state.categorie.has_value(), offered);
        QCOMPARE(state.genre.has_value(), offered);
        QCOMPARE(state.time, time);
        // The teams and the date come from editedMatch() in both rows; the row without a time must
        // be incomplete, and midnight must count as a time that was set.
        QCOMPARE(state.isComplete(), time.has_value());
    }

    // A new type of match takes the teams and the venue away, never the officials.
    void competitionChangeKeepsTheOfficials()
    {
        MatchFormState state = MatchFormState::initial(editedMatch(), std::nullopt, false);
        // 0 stands for a match outside any competition, the same value initial() gives a friendly
        // one.
        state.setCompetition(0);
        QCOMPARE(state.competitionId, 0);
        QVERIFY(!state.home && !state.away && !state.venue);
        QCOMPARE(state.officials.front(), 31);
        QCOMPARE(state.categorie, QStringLiteral("Senior"));
    }
};

KELZA_TEST_MAIN(TestMatchFormState)
#include "tst_match_form_state.moc"
