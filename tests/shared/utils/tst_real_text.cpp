/*
 * Checks the text that shortestRealText gives for a double: the fewest digits that read back as
 * the same number, with ".0" kept on whole numbers.
 */
#include "shared/utils/real_text.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace kelza;

class TestRealText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shortestText_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 1.5 << "1.5";
        QTest::newRow("whole keeps .0") << 3.0 << "3.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        // -0.0 compares equal to 0.0, so the sign can't be found with a "less than zero" test.
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("negative fraction") << -0.25 << "-0.25";
        // The sum is not the double nearest to 0.3, so "0.3" would read back as another number.
        QTest::newRow("shortest that reads back") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("coordinate") << 5.3364 << "5.3364";
        QTest::newRow("radius") << 25.0 << "25.0";
        QTest::newRow("large whole") << 1e20 << "100000000000000000000.0";
        // 1e20 is still written out in full; from here the exponent form takes over and no ".0" is
        // added.
        QTest::newRow("from 1e21, exponent") << 1e21 << "1e+21";
        QTest::newRow("small") << 0.000001 << "0.000001";
        QTest::newRow("below 1e-6, exponent") << 1.5e-7 << "1.5e-07";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "NaN";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
    }

    void shortestText()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QCOMPARE(shortestRealText(number), text);
    }
};

KELZA_TEST_GUILESS_MAIN(TestRealText)
#include "tst_real_text.moc"
