/*
 * Pins down the text form of dates in both directions. One table is written and read back, one
 * lists the variants the parser accepts, and one holds text it must refuse. The last two go
 * through both parser overloads, QString and UTF-8, which have to agree.
 */
#include "core/database/iso_date_time.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestIsoDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesMillisecondsAndZoneMark_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("utc") << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC) << "2024-01-02T03:04:05.006Z";
        // Local time carries no zone mark, which is how the parser later tells it from UTC.
        QTest::newRow("local") << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::LocalTime)
                               << "2024-01-02T03:04:05.000";
        // The offset is 3600 seconds, so 03:04:05 becomes 02:04:05 in UTC; the offset itself is
        // not kept in the text.
        QTest::newRow("offset is written as utc")
            << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::OffsetFromUTC, 3600) << "2024-01-02T02:04:05.000Z";
        // Years below 1000 are padded to four digits, and years above 9999 get a sign and six
        // digits, as in the next row.
        QTest::newRow("small year") << QDateTime(QDate(812, 12, 25), QTime(0, 0), Qt::UTC)
                                    << "0812-12-25T00:00:00.000Z";
        QTest::newRow("large year") << QDateTime(QDate(12024, 1, 1), QTime(0, 0), Qt::UTC)
                                    << "+012024-01-01T00:00:00.000Z";
    }

    void writesMillisecondsAndZoneMark()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, text);
        QCOMPARE(isoDateTimeText(at), text);
        // QDateTime equality compares instants, so the offset row passes although its text is read
        // back as UTC.
        QCOMPARE(parseIsoDateTime(text), std::optional<QDateTime>(at));
    }

    void readsTheFormsServersSend_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("at");
        const QDate day(2024, 3, 5);
        // Digits beyond milliseconds are cut off: .120456 gives 120 ms.
        QTest::newRow("microseconds, utc")
            << "2024-03-05T14:07:09.120456Z" << QDateTime(day, QTime(14, 7, 9, 120), Qt::UTC);
        // An offset is taken out of the time: 14:07:09 at +01:00 is 13:07:09 UTC, and at -0230 in
        // the next row it is 16:37:09 UTC.
        QTest::newRow("offset") << "2024-03-05T14:07:09+01:00" << QDateTime(day, QTime(13, 7, 9), Qt::UTC);
        QTest::newRow("negative offset, no colon")
            << "2024-03-05T14:07:09-0230" << QDateTime(day, QTime(16, 37, 9), Qt::UTC);
        // Text without a zone is read as local time, and missing parts count as zero.
        QTest::newRow("space, no seconds") << "2024-03-05 14:07" << QDateTime(day, QTime(14, 7), Qt::LocalTime);
        QTest::newRow("date only") << "2024-03-05" << QDateTime(day, QTime(0, 0), Qt::LocalTime);
        QTest::newRow("basic format") << "20240305T140709Z" << QDateTime(day, QTime(14, 7, 9), Qt::UTC);
        // The fraction is a decimal part, not a count of milliseconds: .5 means 500 ms.
        QTest::newRow("one fraction digit")
            << "2024-03-05T14:07:09.5" << QDateTime(day, QTime(14, 7, 9, 500), Qt::LocalTime);
        QTest::newRow("utc, no fraction") << "2024-03-05T14:07:09Z" << QDateTime(day, QTime(14, 7, 9), Qt::UTC);
        QTest::newRow("utc, two fraction digits")
            << "2024-03-05T14:07:09.12Z" << QDateTime(day, QTime(14, 7, 9, 120), Qt::UTC);
        // The eighteen digits would overflow an int if read as one number; the first three decide
        // the result.
        QTest::newRow("utc, more fraction digits than an int holds")
            << "2024-03-05T14:07:09.123456789012345678Z" << QDateTime(day, QTime(14, 7, 9, 123), Qt::UTC);
        QTest::newRow("utc, comma") << "2024-03-05T14:07:09,120Z" << QDateTime(day, QTime(14, 7, 9, 120), Qt::UTC);
        QTest::newRow("utc, lower-case z")
            << "2024-03-05T14:07:09.120z" << QDateTime(day, QTime(14, 7, 9, 120), Qt::UTC);
        QTest::newRow("utc, leap day") << "2024-02-29T23:59:59Z"
                                       << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC);
    }

    void readsTheFormsServersSend()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, at);
        // Kept in a variable because the view passed to the second overload does not own its
        // bytes.
        const QByteArray utf8 = text.toUtf8();
        for (const auto &read : {parseIsoDateTime(text), parseIsoDateTime(QUtf8StringView(utf8))}) {
            QVERIFY(read);
            QCOMPARE(*read, at);
            // Equality alone would accept a local time that falls on the same instant, so the kind
            // of time is compared too.
            QCOMPARE(read->timeSpec(), at.timeSpec());
        }
    }

    void refusesOtherText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "hier soir";
        QTest::newRow("no such month") << "2024-13-05T00:00:00Z";
        // 2023 is not a leap year, so the day must be refused instead of rolling over to 1 March.
        QTest::newRow("no such day") << "2023-02-29";
        QTest::newRow("trailing text") << "2024-03-05T14:07:09Z et plus";
        QTest::newRow("french order") << "05/03/2024";
        QTest::newRow("utc, no such day") << "2023-02-29T10:00:00Z";
        // Hour 24 is refused, not read as midnight of the next day.
        QTest::newRow("utc, no such hour") << "2024-03-05T24:00:00Z";
        QTest::newRow("utc, dot without digits") << "2024-03-05T14:07:09.Z";
        QTest::newRow("utc, letter in the fraction") << "2024-03-05T14:07:09.1a3Z";
        // The accented letter is one QString character but two bytes in UTF-8, so each overload
        // meets it in a different shape.
        QTest::newRow("utc, accented letter in the fraction") << QStringLiteral("2024-03-05T14:07:09.1\u00e9Z");
        // These are full-width Unicode digits; only ASCII digits count.
        QTest::newRow("utc, wide digits") << QStringLiteral("\uff12\uff10\uff12\uff14-03-05T14:07:09Z");
    }

    void refusesOtherText()
    {
        QFETCH(QString, text);
        QVERIFY(!parseIsoDateTime(text));
        // The temporary byte array lives until the end of the full expression, so the view stays
        // valid during the call.
        QVERIFY(!parseIsoDateTime(QUtf8StringView(text.toUtf8())));
    }
};

KELZA_TEST_GUILESS_MAIN(TestIsoDateTime)
#include "tst_iso_date_time.moc"
