/*
 * Checks how a competition card turns one row of data into texts, colours and a progress bar.
 * Dates, times and progress are first tested through the card's static functions, then cards are
 * built from rows filled by hand and their children are found by object name. No server or page is
 * involved, and results are read straight after construction or a click, without waiting. Those
 * object names and the French texts are thus what a change to the card must keep.
 */
#include "features/admin/presentation/widgets/admin_competition_card.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/status_badge.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/widget_queries.h"

#include <QLabel>
#include <QTest>

#include <limits>

using namespace kelza;
using namespace kelza::test;

namespace {

// Nothing but a name and a status.
AdminCompetitionRow bareAdminCompetition(qint64 statut = 0)
{
    AdminCompetitionRow row;
    row.id = 4;
    row.nom = QStringLiteral("Challenge de San-Pédro");
    row.statut = statut;
    return row;
}

// Keeps the order in which the badges are found, so comparing with a list checks their order and
// number as well as their texts.
QStringList competitionBadgeLabels(const QWidget &card)
{
    QStringList labels;
    for (const StatusBadge *badge : shown<StatusBadge>(card))
        labels.append(badge->label());
    return labels;
}

// A missing label gives a text of its own, so that a failure tells a label that was not created
// from one that is empty.
QString competitionLabelText(const QWidget &card, const QString &name)
{
    const QLabel *label = card.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestAdminCompetitionCard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareTestEnvironment(); }

    void datesAreWrittenInFrench_data()
    {
        // The column is optional because a date that is missing and one that is empty are
        // different inputs, though both must give the dash.
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("timestamp") << std::optional<QString>("2025-03-07T00:00:00") << "7 mars 2025";
        // Half past eleven at night in UTC is already 1 January in zones an hour or more to the
        // east. The day must be the one written in the text, whatever the zone of the machine.
        QTest::newRow("no time-zone conversion")
            << std::optional<QString>("2025-12-31T23:30:00.000000Z") << "31 décembre 2025";
        QTest::newRow("blank separator") << std::optional<QString>("2025-01-03 14:05:00") << "3 janvier 2025";
        QTest::newRow("date alone") << std::optional<QString>("2026-08-15") << "15 août 2026";
        // The same unpadded date comes in 8 and in 14 characters: the longer one shows that having
        // at least ten characters is not enough, as they must also form a date.
        QTest::newRow("one-digit parts, short") << std::optional<QString>("2025-3-7") << "—";
        QTest::newRow("one-digit parts, long") << std::optional<QString>("2025-3-7T10:00") << "—";
        QTest::newRow("no such month") << std::optional<QString>("2025-13-01") << "—";
        QTest::newRow("junk") << std::optional<QString>("demain matin") << "—";
        QTest::newRow("empty") << std::optional<QString>("") << "—";
        QTest::newRow("missing") << std::optional<QString>() << "—";
    }

    void datesAreWrittenInFrench()
    {
        QFETCH(std::optional<QString>, text);
        // This local name hides the shown<>() query helper inside the method, so the helper cannot
        // be called here without qualifying it.
        QFETCH(QString, shown);
        QCOMPARE(AdminCompetitionCard::formatDate(text), shown);
    }

    void timesKeepTheirFirstFiveCharacters_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("shown");
        // Times are cut, not parsed. Five characters or more give the first five, so "9:30:00"
        // becomes "9:30:" with its colon, while "9:30" has only four and gives the dash.
        QTest::newRow("with seconds") << std::optional<QString>("14:30:00") << "14:30";
        QTest::newRow("hours and minutes") << std::optional<QString>("09:05") << "09:05";
        QTest::newRow("one-digit hour") << std::optional<QString>("9:30") << "—";
        QTest::newRow("one-digit hour with seconds") << std::optional<QString>("9:30:00") << "9:30:";
        QTest::newRow("empty") << std::optional<QString>("") << "—";
        QTest::newRow("missing") << std::optional<QString>() << "—";
    }

    void timesKeepTheirFirstFiveCharacters()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, shown);
        QCOMPARE(AdminCompetitionCard::formatTime(text), shown);
    }

    void progressionFillsTheBarWithinItsEnds_data()
    {
        // The bar and the text follow different rules. The fraction is the value divided by 100
        // and held between 0 and 1, while the text keeps the real figure: 135 fills the bar but
        // still reads "135%", and -20 empties it but reads "-20%".
        QTest::addColumn<double>("progression");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("barValue"); // of 1000
        QTest::newRow("none") << 0.0 << 0.0 << "0%" << 0;
        QTest::newRow("inside") << 42.4 << 0.424 << "42%" << 424;
        QTest::newRow("half up") << 42.5 << 0.425 << "43%" << 425;
        QTest::newRow("full") << 100.0 << 1.0 << "100%" << 1000;
        QTest::newRow("above") << 135.0 << 1.0 << "135%" << 1000;
        QTest::newRow("below") << -20.0 << 0.0 << "-20%" << 0;
        // Halves move away from zero on both sides: 42.5 gives 43 and -2.5 gives -3, where
        // rounding halves upward would give -2.
        QTest::newRow("negative half away from zero") << -2.5 << 0.0 << "-3%" << 0;
        // Rounding -0.4 as a real gives negative zero, and its sign must not reach the text as
        // "-0%".
        QTest::newRow("small negative") << -0.4 << 0.0 << "0%" << 0;
        // Far beyond any integer: written from the rounded real.
        QTest::newRow("huge") << 1e20 << 1.0 << "100000000000000000000%" << 1000;
        // Comparisons with NaN are false, so holding the value between two ends does not by itself
        // catch it; the expected result is an empty bar and "0%".
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0 << "0%" << 0;
    }

    void progressionFillsTheBarWithinItsEnds()
    {
        QFETCH(double, progression);
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QFETCH(int, barValue);
        // QCOMPARE allows doubles a tiny relative difference, so 42.4 / 100 need not match 0.424
        // to the last bit. That tolerance is of no help against 0, which must come out exact.
        QCOMPARE(AdminCompetitionCard::progressFraction(progression), fraction);
        QCOMPARE(AdminCompetitionCard::progressionText(progression), text);
        AdminCompetitionRow row = bareAdminCompetition();
        row.progression = progression;
        const AdminCompetitionCard card(nullptr, row, false, {});
        const auto *bar = card.findChild<ui::ProgressBar *>(QStringLiteral("competitionProgress"));
        QVERIFY(bar);
        // The value is brought to thousandths of the bar's own maximum, so the test holds whatever
        // scale the bar uses. Multiplying first keeps an integer division from dropping the
        // fraction.
        QCOMPARE(bar->value() * 1000 / bar->maximum(), barValue);
        QCOMPARE(competitionLabelText(card, QStringLiteral("competitionPercent")), text);
    }

    // Only the status badge, the fallback texts and "—" where nothing is known; in both forms.
    void aCompetitionWithoutAnyOptionalValue_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::newRow("narrow") << false;
        QTest::newRow("wide") << true;
    }

    void aCompetitionWithoutAnyOptionalValue()
    {
        QFETCH(bool, wide);
        AdminCompetitionRow row = bareAdminCompetition(2);
        // The description is present but empty rather than unset, so the fallback text has to
        // cover more than a missing value.
        row.description = QString();
        const AdminCompetitionCard card(nullptr, row, wide, {});
        // Equality with a one-item list also proves that unknown category, gender and season leave
        // no empty badge behind.
        QCOMPARE(competitionBadgeLabels(card), QStringList{QStringLiteral("Annulé")});
        QCOMPARE(competitionLabelText(card, QStringLiteral("competitionName")), row.nom);
        QCOMPARE(competitionLabelText(card, QStringLiteral("competitionDescription")),
                 QStringLiteral("Aucune description."));
        QCOMPARE(infoRowValue(card, QStringLiteral("Date de début")), QStringLiteral("—"));
        QCOMPARE(infoRowValue(card, QStringLiteral("Heure de début")), QStringLiteral("—"));
        QCOMPARE(infoRowValue(card, QStringLiteral("Lieu")), QStringLiteral("—"));
        QCOMPARE(competitionLabelText(card, QStringLiteral("competitionMatches")),
                 QStringLiteral("0 match(s) terminé(s) sur 0"));
    }

    void everyBadgeWhenEverythingIsKnown()
    {
        AdminCompetitionRow row = bareAdminCompetition(1);
        row.description = QStringLiteral("La coupe des communes.");
        row.categorie = QStringLiteral("Senior");
        row.genre = QStringLiteral("Masculin");
        row.saison = QStringLiteral("2026-2027");
        row.dateDebut = QStringLiteral("2026-12-20");
        row.heureDebut = QStringLiteral("15:00");
        row.nomTerrain = QStringLiteral("Stade Municipal du Plateau");
        // The two counts differ so that swapping them would show: the finished matches come first
        // in the sentence, 3 out of 10.
        row.matchesCount = 10;
        row.matchesFinishedCount = 3;
        const AdminCompetitionCard card(nullptr, row, true, {});
        // The order is status, category, gender, season, and only the category carries a prefix.
        QCOMPARE(competitionBadgeLabels(card),
                 (QStringList{"En cours", "Catégorie : Senior", "Masculin", "2026-2027"}));
        QCOMPARE(competitionLabelText(card, QStringLiteral("competitionDescription")), *row.description);
        QCOMPARE(infoRowValue(card, QStringLiteral("Date de début")), QStringLiteral("20 décembre 2026"));
        QCOMPARE(infoRowValue(card, QStringLiteral("Heure de début")), QStringLiteral("15:00"));
        QCOMPARE(infoRowValue(card, QStringLiteral("Lieu")), *row.nomTerrain);
        QCOMPARE(competitionLabelText(card, QStringLiteral("competitionMatches")),
                 QStringLiteral("3 match(s) terminé(s) sur 10"));
    }

    void statusAndGenderColours_data()
    {
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("statusLabel");
        QTest::addColumn<QColor>("statusColour");
        QTest::addColumn<QColor>("genreColour");
        // Gender colours are read from the current theme, whereas the status colours are fixed
        // values. This runs after initTestCase(), so the theme read here is the one in force when
        // the cards are built.
        const ui::ThemeData &t = ui::currentTheme();
        const QColor green(0x16, 0xA3, 0x4A), brightGreen(0x22, 0xA5, 0x59), slate(0x64, 0x74, 0x8B);
        QTest::newRow("to come, men") << qint64(0) << "Masculin"
                                      << "Planifié" << green << t.status.info;
        QTest::newRow("finished, women") << qint64(3) << "Féminin"
                                         << "Terminé" << brightGreen << t.status.danger;
        // A status without a name of its own shows its number on a slate badge, negative numbers
        // included. For gender only the exact text "Masculin" gets the info colour: "Mixte" and
        // even "masculin" in lower case take the other one.
        QTest::newRow("unknown status, other gender") << qint64(7) << "Mixte"
                                                      << "Statut 7" << slate << t.status.danger;
        QTest::newRow("negative status, men in lower case") << qint64(-1) << "masculin"
                                                            << "Statut -1" << slate << t.status.danger;
    }

    void statusAndGenderColours()
    {
        QFETCH(qint64, statut);
        QFETCH(QString, genre);
        QFETCH(QString, statusLabel);
        QFETCH(QColor, statusColour);
        QFETCH(QColor, genreColour);
        AdminCompetitionRow row = bareAdminCompetition(statut);
        row.genre = genre;
        const AdminCompetitionCard card(nullptr, row, false, {});
        const auto *status = card.findChild<StatusBadge *>(QStringLiteral("competitionStatus"));
        const auto *gender = card.findChild<StatusBadge *>(QStringLiteral("competitionGenre"));
        // Both badges are checked before use, because findChild() gives null for an unknown name
        // and the comparisons below would read through it.
        QVERIFY(status && gender);
        QCOMPARE(status->label(), statusLabel);
        QCOMPARE(status->color(), statusColour);
        QVERIFY(!status->isSolid());
        QCOMPARE(gender->color(), genreColour);
    }

    void buttonsRunTheirActions()
    {
        // Declared before the card, so it outlives the two actions that hold a reference to it.
        QStringList ran;
        const AdminCompetitionCard card(nullptr, bareAdminCompetition(), false,
                                        {.details = [&ran] { ran << QStringLiteral("details"); },
                                         .manage = [&ran] { ran << QStringLiteral("manage"); }});
        QAbstractButton *details = card.findChild<QAbstractButton *>(QStringLiteral("competitionDetails"));
        QAbstractButton *manage = card.findChild<QAbstractButton *>(QStringLiteral("competitionManage"));
        QVERIFY(details && manage);
        QCOMPARE(details->text(), QStringLiteral("Voir les détails"));
        QCOMPARE(manage->text(), QStringLiteral("Gérer"));
        // click() runs the action before it returns, so the list is complete by the comparison.
        // Its two entries in this order show that each button ran its own action, once.
        details->click();
        manage->click();
        QCOMPARE(ran, (QStringList{"details", "manage"}));
    }
};

KELZA_TEST_MAIN(TestAdminCompetitionCard)

#include "tst_admin_competition_card.moc"
