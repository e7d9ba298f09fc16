#include "shared/utils/french_dates.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestFrenchDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesComeFromFixedTables()
    {
        QCOMPARE(french_dates::monthName(1), QStringLiteral("janvier"));
        QCOMPARE(french_dates::monthName(8), QStringLiteral("août"));
        QCOMPARE(french_dates::monthName(12), QStringLiteral("décembre"));
        QCOMPARE(french_dates::shortMonthName(1), QStringLiteral("janv."));
        QCOMPARE(french_dates::shortMonthName(6), QStringLiteral("juin"));
        QCOMPARE(french_dates::shortMonthName(7), QStringLiteral("juil."));
        QCOMPARE(french_dates::weekdayName(1), QStringLiteral("lundi"));
        QCOMPARE(french_dates::weekdayName(7), QStringLiteral("dimanche"));
    }

    void chartMonthsLoseTheirDot()
    {
        QStringList labels;
        for (int month = 1; month <= 12; ++month)
            labels.append(french_dates::chartMonthLabel(month));
        QCOMPARE(
            labels,
            (QStringList{"janv", "févr", "mars", "avr", "mai", "juin", "juil", "août", "sept", "oct", "nov", "déc"}));
        QCOMPARE(french_dates::chartMonthLabel(0), QString());
    }

    void numbersOutsideTheTablesGiveNothing()
    {
        QCOMPARE(french_dates::monthName(0), QString());
        QCOMPARE(french_dates::shortMonthName(13), QString());
        QCOMPARE(french_dates::weekdayName(8), QString());
    }

    void titlesOfAMonthAndADay()
    {
        QCOMPARE(french_dates::monthTitle(QDate(2025, 3, 18)), QStringLiteral("mars 2025"));
        QCOMPARE(french_dates::dayTitle(QDate(2025, 3, 4)), QStringLiteral("mardi 4 mars"));
        QCOMPARE(french_dates::dayTitle(QDate(2027, 2, 28)), QStringLiteral("dimanche 28 février"));
    }

    void capitalisedRaisesTheFirstLetterOnly()
    {
        QCOMPARE(french_dates::capitalised(QStringLiteral("mars 2025")), QStringLiteral("Mars 2025"));
        QCOMPARE(french_dates::capitalised(QStringLiteral("écoles")), QStringLiteral("Écoles"));
        QCOMPARE(french_dates::capitalised(QString()), QString());
    }
};

KELZA_TEST_GUILESS_MAIN(TestFrenchDates)
#include "tst_french_dates.moc"
