/*
 * Checks two formatters with data tables: timeAgo(), which turns a timestamp into a relative age
 * in French, and formatDateFr(), which writes a short French date. Each _data() function supplies
 * the rows for the test of the same name, which runs once per row. Ages depend on the present
 * moment, so the inputs and the clock handed to timeAgo() both come from the constant now, and the
 * machine's current time plays no part.
 */
#include "features/matches/data/match_date_text.h"
#include "features/media/data/media_gallery_time.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/virtual_clock.h"

#include <QTest>

using namespace kelza;

namespace {

// The clock's instant: 2026-01-15 10:00:00 UTC.
const QDateTime now = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);

// The instant `seconds` before now, as the server writes it (UTC with milliseconds).
QString ago(qint64 seconds)
{
    // A negative count gives an instant after now: ago(-3600) is 11:00 UTC, while ago(59) is
    // 09:59:01.
    return now.addSecs(-seconds).toString(Qt::ISODateWithMs);
}

} // namespace

class TestMediaGalleryTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeAgoAtEveryBoundary_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("age");
        // A missing text and one that is not a date both give an empty age and no error.
        QTest::newRow("none") << std::optional<QString>() << QString();
        QTest::newRow("no date") << std::optional<QString>(u"hier"_qs) << QString();
        // An instant ahead of the clock counts as just now, so no negative age appears.
        QTest::newRow("future") << std::optional<QString>(ago(-3600)) << u"à l'instant"_qs;
        QTest::newRow("59 seconds") << std::optional<QString>(ago(59)) << u"à l'instant"_qs;
        QTest::newRow("1 minute") << std::optional<QString>(ago(60)) << u"il y a 1 min"_qs;
        // 3599 seconds is the last second before the hour. Ages are cut down to whole units, not
        // rounded, so this stays at 59 minutes.
        QTest::newRow("59 minutes") << std::optional<QString>(ago(59 * 60 + 59)) << u"il y a 59 min"_qs;
        QTest::newRow("1 hour") << std::optional<QString>(ago(3600)) << u"il y a 1 h"_qs;
        QTest::newRow("23 hours") << std::optional<QString>(ago(24 * 3600 - 1)) << u"il y a 23 h"_qs;
        QTest::newRow("1 day") << std::optional<QString>(ago(24 * 3600)) << u"il y a 1 j"_qs;
        QTest::newRow("29 days") << std::optional<QString>(ago(30 * 86400 - 1)) << u"il y a 29 j"_qs;
        // From 30 days on, a date replaces the age: 30 days before 15 January 2026 is 16 December
        // 2025.
        QTest::newRow("30 days") << std::optional<QString>(ago(30 * 86400)) << u"16 déc. 2025"_qs;
        // 11:30 at +02:00 is 09:30 UTC, half an hour before the clock's 10:00.
        QTest::newRow("with an offset") << std::optional<QString>(u"2026-01-15T11:30:00+02:00"_qs)
                                        << u"il y a 30 min"_qs;
        // Without zone designator, local time.
        QTest::newRow("local time, blank")
            << std::optional<QString>(now.toLocalTime().addSecs(-3600).toString(u"yyyy-MM-dd HH:mm:ss"_qs))
            << u"il y a 1 h"_qs;
        // A date alone counts from local midnight. Two days back plus the hours already passed
        // today stays below three days, so the age is 2 in whatever zone the test runs.
        QTest::newRow("date alone") << std::optional<QString>(
                                           now.toLocalTime().date().addDays(-2).toString(Qt::ISODate))
                                    << u"il y a 2 j"_qs;
    }

    void timeAgoAtEveryBoundary()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, age);
        const test::VirtualClock clock(now);
        QCOMPARE(media_gallery::timeAgo(text, clock), age);
    }

    // The row written 2025-12-31T23:30:00-05:00 is 04:30 on 1 January 2026 in UTC, so a conversion
    // would change its day, month and year.
    void shortFrenchDates_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("withDay");
        QTest::addColumn<QString>("date");
        // Missing and empty texts become a dash, but a text that cannot be read as a date comes
        // back unchanged. That includes 30 February, which is not rolled over into March.
        QTest::newRow("none") << std::optional<QString>() << true << u"—"_qs;
        QTest::newRow("empty") << std::optional<QString>(u""_qs) << true << u"—"_qs;
        QTest::newRow("no date") << std::optional<QString>(u"demain"_qs) << true << u"demain"_qs;
        QTest::newRow("no such day") << std::optional<QString>(u"2025-02-30"_qs) << true << u"2025-02-30"_qs;
        QTest::newRow("date") << std::optional<QString>(u"2025-01-06"_qs) << true << u"lun. 6 janv. 2025"_qs;
        QTest::newRow("without weekday") << std::optional<QString>(u"2025-01-06"_qs) << false << u"6 janv. 2025"_qs;
        QTest::newRow("date and time") << std::optional<QString>(u"2025-08-15 18:00:00"_qs) << true
                                       << u"ven. 15 août 2025"_qs;
        // The zone designator is not converted: the day written is the day shown.
        QTest::newRow("zone kept") << std::optional<QString>(u"2025-12-31T23:30:00-05:00"_qs) << true
                                   << u"mer. 31 déc. 2025"_qs;
        // The year is written as a plain number, so the zeros of 0025 disappear. The first of the
        // month is "1", not "1er".
        QTest::newRow("small year") << std::optional<QString>(u"0025-03-01"_qs) << false << u"1 mars 25"_qs;
    }

    void shortFrenchDates()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, withDay);
        QFETCH(QString, date);
        QCOMPARE(match_widgets::formatDateFr(text, withDay), date);
    }
};

KELZA_TEST_APPLESS_MAIN(TestMediaGalleryTime)
#include "tst_media_gallery_time.moc"
