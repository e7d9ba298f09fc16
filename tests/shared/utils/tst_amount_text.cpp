/*
 * Checks how an amount becomes text: rounded to a whole number, grouped by three digits and
 * followed by the currency. Each row gives both the full text and the bare digits, so that
 * rounding and grouping can be told apart when one of them fails.
 */
#include "shared/utils/amount_text.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace kelza;

namespace {

// The expected text with "_" standing for the narrow no-break space.
QString grouped(const char *text)
{
    // The narrow space is hard to tell from an ordinary one in source code. The space before the
    // currency is left as typed.
    return QString::fromUtf8(text).replace(u'_', QChar(0x202F));
}

} // namespace

class TestAmountText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amountText_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        QTest::newRow("zero") << 0.0 << grouped("0 F CFA") << "0";
        QTest::newRow("below a half") << 0.4 << grouped("0 F CFA") << "0";
        // Rounding -0.4 gives a negative zero, whose sign must not show.
        QTest::newRow("minus below a half, no minus zero") << -0.4 << grouped("0 F CFA") << "0";
        // Rules out rounding halves to even, which would give 2.
        QTest::newRow("half up") << 2.5 << grouped("3 F CFA") << "3";
        QTest::newRow("minus half away from zero") << -2.5 << grouped("-3 F CFA") << "-3";
        QTest::newRow("three digits") << 999.0 << grouped("999 F CFA") << "999";
        // Rounding has to come before grouping: 999.5 first becomes 1000 and only then needs a
        // separator.
        QTest::newRow("half to a thousand") << 999.5 << grouped("1_000 F CFA") << "1000";
        QTest::newRow("thousands") << 1500.0 << grouped("1_500 F CFA") << "1500";
        QTest::newRow("tens of thousands") << 15000.0 << grouped("15_000 F CFA") << "15000";
        QTest::newRow("hundreds of thousands") << 250000.0 << grouped("250_000 F CFA") << "250000";
        QTest::newRow("millions") << 1234567.0 << grouped("1_234_567 F CFA") << "1234567";
        QTest::newRow("negative, minus glued") << -1234.0 << grouped("-1_234 F CFA") << "-1234";
        // The minus must not count as a digit, or a separator would follow it: "-_123_456".
        QTest::newRow("negative six digits") << -123456.0 << grouped("-123_456 F CFA") << "-123456";
        // Above the largest 64-bit integer, about 9.2e18, so the digits cannot come from a
        // conversion to one.
        QTest::newRow("beyond 64 bits, every digit")
            << 1e20 << grouped("100_000_000_000_000_000_000 F CFA") << "100000000000000000000";
        // The double nearest to 1e30 is not exactly 1e30; the text shows the value actually
        // stored.
        QTest::newRow("huge") << 1e30 << grouped("1_000_000_000_000_000_019_884_624_838_656 F CFA")
                              << "1000000000000000019884624838656";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << grouped("0 F CFA") << "0";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << grouped("0 F CFA") << "0";
    }

    void amountText()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QFETCH(QString, digits);
        // Qualified because the test method of the same name hides the function.
        QCOMPARE(kelza::amountText(amount), text);
        QCOMPARE(roundedAmountDigits(amount), digits);
    }

    void theLargestRealIsWrittenWhole()
    {
        const QString digits = roundedAmountDigits(std::numeric_limits<double>::max());
        // The largest double is about 1.8e308, a whole number of 309 digits.
        QCOMPARE(digits.size(), 309);
        QVERIFY(digits.startsWith(QStringLiteral("17976931348623157")));
    }
};

KELZA_TEST_GUILESS_MAIN(TestAmountText)
#include "tst_amount_text.moc"
