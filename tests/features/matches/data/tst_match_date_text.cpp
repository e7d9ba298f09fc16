/*
 * Checks the conversion of dates and times to the text the API uses, and of API text to French
 * display text. The display functions take optional text and never reject it: what they cannot
 * read is shown as it came, and a missing date becomes a dash when combined with a time.
 */
#include "features/matches/data/match_date_text.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

namespace {

using Text = std::optional<QString>;

} // namespace

class TestMatchDateText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void apiDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded month and day") << QDate(2025, 1, 6) << u"2025-01-06"_qs;
        QTest::newRow("two digits") << QDate(2025, 12, 31) << u"2025-12-31"_qs;
        // The year is padded to four digits, so 25 is written 0025 and is not taken for a year of
        // the current century.
        QTest::newRow("small year") << QDate(25, 3, 1) << u"0025-03-01"_qs;
        QTest::newRow("one-digit year") << QDate(5, 11, 9) << u"0005-11-09"_qs;
    }

    void apiDates()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(match_widgets::apiDate(date), text);
    }

    void apiTimes_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("one-digit parts") << QTime(9, 5) << u"09:05"_qs;
        QTest::newRow("midnight") << QTime(0, 0) << u"00:00"_qs;
        // The seconds are cut and not rounded, or 23:59:58 would turn into midnight.
        QTest::newRow("seconds left out") << QTime(23, 59, 58) << u"23:59"_qs;
    }

    void apiTimes()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(match_widgets::apiTime(time), text);
    }

    // The cases of the gallery's test (none, no date, a date, a day that does not exist, a
    // small year) are not repeated here.
    void datesWithTheirTime_data()
    {
        // The column type is the optional itself. Rows wrap their text in Text because Qt Test
        // requires a cell to have exactly the type of its column.
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("date");
        QTest::newRow("T before the time") << Text(u"2025-01-06T09:30:00"_qs) << u"lun. 6 janv. 2025"_qs;
        QTest::newRow("blank, no seconds") << Text(u"2025-03-02 23:15"_qs) << u"dim. 2 mars 2025"_qs;
        // A zone does not shift the day. In the row after this one, 00:30 at +02:00 is still 30
        // June in UTC, yet 1 July is expected because that is the day written.
        QTest::newRow("Z, milliseconds") << Text(u"2025-06-30T23:59:59.999Z"_qs) << u"lun. 30 juin 2025"_qs;
        // Past midnight in UTC, still the day written.
        QTest::newRow("positive offset") << Text(u"2025-07-01T00:30:00+02:00"_qs) << u"mar. 1 juil. 2025"_qs;
        QTest::newRow("leap day") << Text(u"2024-02-29"_qs) << u"jeu. 29 févr. 2024"_qs;
        // From here on the text does not parse and is returned unchanged.
        QTest::newRow("time without date") << Text(u"14:30"_qs) << u"14:30"_qs;
        QTest::newRow("date in French order") << Text(u"06/01/2025"_qs) << u"06/01/2025"_qs;
        // The date part alone would be readable, but hour 25 spoils the text as a whole, as does
        // the word after the date in the next row.
        QTest::newRow("hour out of range") << Text(u"2025-01-06T25:00:00"_qs) << u"2025-01-06T25:00:00"_qs;
        QTest::newRow("trailing text") << Text(u"2025-01-06 soir"_qs) << u"2025-01-06 soir"_qs;
    }

    void datesWithTheirTime()
    {
        QFETCH(Text, text);
        QFETCH(QString, date);
        QCOMPARE(match_widgets::formatDateFr(text), date);
    }

    void times_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("time");
        // A missing or empty time gives empty text, not the dash used for a missing date.
        QTest::newRow("none") << Text() << QString();
        QTest::newRow("empty") << Text(u""_qs) << QString();
        QTest::newRow("no colon") << Text(u"1430"_qs) << u"1430"_qs;
        // The hour is padded to two digits and whatever follows the minutes is dropped. Minutes
        // are not padded, so "9:5" gives "09:5".
        QTest::newRow("one-digit hour") << Text(u"9:30"_qs) << u"09:30"_qs;
        QTest::newRow("seconds dropped") << Text(u"14:30:00"_qs) << u"14:30"_qs;
        QTest::newRow("one-digit minute kept") << Text(u"9:5"_qs) << u"09:5"_qs;
        // An empty hour is padded like any other and becomes "00", while an hour of three digits
        // is not shortened.
        QTest::newRow("nothing before the colon") << Text(u":45"_qs) << u"00:45"_qs;
        QTest::newRow("long hour unchanged") << Text(u"123:45"_qs) << u"123:45"_qs;
    }

    void times()
    {
        QFETCH(Text, text);
        QFETCH(QString, time);
        QCOMPARE(match_widgets::formatTimeFr(text), time);
    }

    // The two parts are formatted separately and joined with "à" only if there is a time.
    void datesAndTimes_data()
    {
        QTest::addColumn<Text>("date");
        QTest::addColumn<Text>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << Text(u"2025-01-06"_qs) << Text(u"14:30:00"_qs) << u"lun. 6 janv. 2025 à 14:30"_qs;
        QTest::newRow("no time") << Text(u"2025-01-06"_qs) << Text() << u"lun. 6 janv. 2025"_qs;
        QTest::newRow("empty time") << Text(u"2025-01-06"_qs) << Text(u""_qs) << u"lun. 6 janv. 2025"_qs;
        // The dash takes the place of the date even when a time follows it.
        QTest::newRow("no date") << Text() << Text(u"10:00"_qs) << u"— à 10:00"_qs;
        QTest::newRow("neither") << Text() << Text() << u"—"_qs;
        // Neither part can be read, and each passes through unchanged: "demain" is no date and
        // "9h" has no colon.
        QTest::newRow("no date, time kept") << Text(u"demain"_qs) << Text(u"9h"_qs) << u"demain à 9h"_qs;
    }

    void datesAndTimes()
    {
        QFETCH(Text, date);
        QFETCH(Text, time);
        QFETCH(QString, text);
        QCOMPARE(match_widgets::formatDateTimeFr(date, time), text);
    }
};

KELZA_TEST_APPLESS_MAIN(TestMatchDateText)
#include "tst_match_date_text.moc"
