/*
 * Checks the date helpers: parsing API dates, relative ages, long dates, day labels and hours,
 * with the texts expected in French. Expected values are local times, so initTestCase must fix the
 * time zone before any table is built, and Qt Test does run it first. Functions that depend on the
 * present take "now" as an argument, which keeps most results free of the real clock.
 */
#include "shared/utils/social_utils.h"
#include "support/test_main.h"

#include <QTest>

#include <ctime>

using namespace kelza;

namespace {

// Reads the given clock time in the zone of the process, so its result depends on the TZ value set
// in initTestCase.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

} // namespace

class TestSocialUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A zone with summer time, so that day labels are checked across the clock changes.
        qputenv("TZ", "Europe/Paris");
        // Makes the C library read TZ again, as it may already hold the zone the process started
        // with.
        tzset();
        // Paris is two hours ahead of UTC in July, so 7200 seconds proves the zone took effect. If
        // it did not, the run stops here instead of failing row by row.
        QCOMPARE(local(2026, 7, 1, 12, 0).offsetFromUtc(), 7200);
    }

    void parseApiDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // A default QDateTime is invalid, and parseApiDate() below reads that as "no date
        // expected".
        const QDateTime none;
        QTest::newRow("null") << QString() << none;
        QTest::newRow("empty") << QString("") << none;
        QTest::newRow("word") << QString("abc") << none;
        QTest::newRow("month 13") << QString("2026-13-01") << none;
        QTest::newRow("hour 25") << QString("2026-03-01T25:00:00") << none;
        QTest::newRow("trailing text") << QString("2026-03-01T10:00:00Zabc") << none;
        QTest::newRow("date alone") << QString("2026-03-01") << local(2026, 3, 1, 0, 0);
        // 10:30 UTC is 12:30 in Paris in July, while the next row, with no zone, keeps its clock
        // time.
        QTest::newRow("utc instant") << QString("2026-07-14T10:30:00Z") << local(2026, 7, 14, 12, 30);
        QTest::newRow("no zone: local clock time") << QString("2026-07-14T10:30:00") << local(2026, 7, 14, 10, 30);
        QTest::newRow("blank separator, no seconds") << QString("2026-07-14 10:30") << local(2026, 7, 14, 10, 30);
        // 08:00 at +05:30 is 02:30 UTC, which is 03:30 in Paris in winter. In the next row, 08:00
        // at -0100 is 09:00 UTC, so 10:00.
        QTest::newRow("offset") << QString("2026-01-10T08:00:00+05:30") << local(2026, 1, 10, 3, 30);
        QTest::newRow("compact negative offset") << QString("2026-01-10T08:00:00-0100") << local(2026, 1, 10, 10, 0);
        QTest::newRow("fraction") << QString("2026-01-10T08:00:00.123456Z")
                                  << QDateTime(QDate(2026, 1, 10), QTime(9, 0, 0, 123), Qt::LocalTime);
    }

    void parseApiDate()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> parsed = kelza::parseApiDate(text);
        QCOMPARE(parsed.has_value(), expected.isValid());
        // The check above has made both sides agree, so a missing result is the expected one here
        // and there is nothing left to compare.
        if (!parsed)
            return;
        // QDateTime compares instants, so a result left in UTC would pass the next check; its
        // local form has to be tested apart.
        QCOMPARE(parsed->timeSpec(), Qt::LocalTime);
        QCOMPARE(*parsed, expected);
    }

    void timeAgo_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<QString>("expected");
        const qint64 minute = 60, hour = 3600, day = 86400;
        QTest::newRow("future") << -100LL << QString("à l'instant");
        QTest::newRow("now") << 0LL << QString("à l'instant");
        QTest::newRow("44 s") << 44LL << QString("à l'instant");
        // "À l'instant" ends at 45 seconds, before a full minute has passed, hence the count of 0.
        QTest::newRow("45 s") << 45LL << QString("il y a 0 min");
        QTest::newRow("59 min 59 s") << 59 * minute + 59 << QString("il y a 59 min");
        QTest::newRow("60 min") << hour << QString("il y a 1 h");
        QTest::newRow("23 h 59") << 23 * hour + 59 * minute << QString("il y a 23 h");
        QTest::newRow("24 h") << day << QString("il y a 1 j");
        QTest::newRow("6 days") << 6 * day << QString("il y a 6 j");
        QTest::newRow("7 days") << 7 * day << QString("il y a 1 sem.");
        QTest::newRow("29 days") << 29 * day << QString("il y a 4 sem.");
        QTest::newRow("30 days") << 30 * day << QString("il y a 1 mois");
        // Units are whole divisions: 364 / 30 gives 12 months, and 365 days is where years begin.
        QTest::newRow("364 days") << 364 * day << QString("il y a 12 mois");
        QTest::newRow("365 days") << 365 * day << QString("il y a 1 an(s)");
        QTest::newRow("800 days") << 800 * day << QString("il y a 2 an(s)");
    }

    void timeAgo()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(QString, expected);
        const QDateTime now = local(2026, 11, 15, 12, 0);
        // Turns the age into the UTC text an API would send, so timeAgo has to parse it too.
        // addSecs counts elapsed seconds, so the clock change in October doesn't shift the longer
        // ages.
        const QString text = now.addSecs(-ageSeconds).toUTC().toString(Qt::ISODate);
        QCOMPARE(social_utils::timeAgo(text, now), expected);
    }

    void timeAgoOfNoDate()
    {
        QCOMPARE(social_utils::timeAgo(QString()), QString());
        QCOMPARE(social_utils::timeAgo("hier"), QString());
    }

    void formatLongDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << QString("2026-03-01") << QString("dimanche 1 mars 2026");
        // 23:30 UTC on the 14th is 01:30 on the 15th in Paris, and the local day is the one to
        // show.
        QTest::newRow("utc instant after local midnight")
            << QString("2026-07-14T23:30:00Z") << QString("mercredi 15 juillet 2026");
        QTest::newRow("empty") << QString("") << QString();
        QTest::newRow("word") << QString("demain") << QString();
    }

    void formatLongDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(kelza::formatLongDate(text), expected);
    }

    void dayLabel_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");
        QTest::newRow("earlier today") << local(2026, 6, 15, 0, 1) << local(2026, 6, 15, 23, 59)
                                       << QString("Aujourd'hui");
        // Labels go by calendar day, not by elapsed time: two minutes across midnight already make
        // it yesterday.
        QTest::newRow("yesterday, two minutes ago")
            << local(2026, 6, 14, 23, 59) << local(2026, 6, 15, 0, 1) << QString("Hier");
        QTest::newRow("two days") << local(2026, 6, 13, 23, 59) << local(2026, 6, 15, 0, 1)
                                  << QString("samedi 13 juin");
        QTest::newRow("tomorrow") << local(2026, 6, 16, 9, 0) << local(2026, 6, 15, 9, 0) << QString("mardi 16 juin");
        // Summer time starts on 29 March 2026 at 02:00 (a 23-hour day).
        QTest::newRow("spring: yesterday 23:59")
            << local(2026, 3, 28, 23, 59) << local(2026, 3, 29, 0, 1) << QString("Hier");
        QTest::newRow("spring: today 00:01")
            << local(2026, 3, 29, 0, 1) << local(2026, 3, 29, 23, 59) << QString("Aujourd'hui");
        // Only 23 h 29 min pass between these two, so dividing the seconds by 86400 would give 0
        // days and wrongly say today.
        QTest::newRow("spring: day after") << local(2026, 3, 29, 0, 1) << local(2026, 3, 30, 0, 30) << QString("Hier");
        // Winter time returns on 25 October 2026 at 03:00 (a 25-hour day).
        QTest::newRow("autumn: today 00:01")
            << local(2026, 10, 25, 0, 1) << local(2026, 10, 25, 23, 59) << QString("Aujourd'hui");
        QTest::newRow("autumn: yesterday 23:59")
            << local(2026, 10, 24, 23, 59) << local(2026, 10, 25, 0, 1) << QString("Hier");
        // 25 h 2 min pass here, which divides to one day although the dates are two days apart.
        QTest::newRow("autumn: two days, 25 hours")
            << local(2026, 10, 24, 23, 59) << local(2026, 10, 26, 0, 1) << QString("samedi 24 octobre");
    }

    void dayLabel()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QCOMPARE(kelza::dayLabel(date, now), expected);
    }

    void formatHour()
    {
        QCOMPARE(kelza::formatHour(local(2026, 6, 15, 9, 5)), QString("09:05"));
        // Seconds are cut off, not rounded up to the next minute.
        QCOMPARE(kelza::formatHour(local(2026, 6, 15, 23, 59, 59)), QString("23:59"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestSocialUtils)
#include "tst_social_utils.moc"
