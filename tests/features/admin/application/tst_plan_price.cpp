/*
 * Checks the two directions of a plan's price: reading what someone typed and writing a stored
 * price into the edit field. The reader returns an empty optional for whatever is not a finite
 * number of at least zero, and the writer's output must be readable by it without loss.
 */
#include "features/admin/application/plan_price.h"
#include "support/test_main.h"

#include <QTest>

#include <limits>

using namespace kelza;

class TestPlanPrice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTypedPrices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("price");
        // Ordinary, narrow no-break and no-break blanks are ignored wherever they stand, so "5
        // 000" gives 5000.
        QTest::newRow("blank between thousands") << "5 000" << true << 5000.0;
        QTest::newRow("blanks around") << "  1500  " << true << 1500.0;
        QTest::newRow("narrow no-break space of a written amount") << u"15\u202F000"_qs << true << 15000.0;
        QTest::newRow("no-break space") << u"2\u00A0500,5"_qs << true << 2500.5;
        QTest::newRow("comma decimals") << "12,5" << true << 12.5;
        QTest::newRow("point decimals") << "12.5" << true << 12.5;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("plus sign") << "+250" << true << 250.0;
        // Comma and point both serve as the decimal mark, never as a thousands separator:
        // "1.234,5" has two marks and is refused rather than guessed.
        QTest::newRow("mixed separators") << "1.234,5" << false << 0.0;
        QTest::newRow("two commas") << "1,234,5" << false << 0.0;
        QTest::newRow("negative") << "-1" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("letters") << "gratuit" << false << 0.0;
        QTest::newRow("currency typed") << "5000 F" << false << 0.0;
        QTest::newRow("not a number") << "NaN" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        // Above the largest double, about 1.8e308, so it has no finite value and is refused like
        // "inf".
        QTest::newRow("too large to be finite") << "1e400" << false << 0.0;
    }

    void readsTypedPrices()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(double, price);
        const std::optional<double> read = planPriceFromText(typed);
        QCOMPARE(read.has_value(), valid);
        // The 0.0 in the refused rows only fills the column; there is no price to compare, and
        // reading an empty optional would be undefined.
        if (valid)
            QCOMPARE(*read, price);
    }

    void writesPricesForEditing_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole real") << 5000.0 << "5000";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("fraction") << 4999.5 << "4999.5";
        // 0.1 has no exact binary form; the text must be the shortest one that reads back as the
        // same double, not a long run of digits.
        QTest::newRow("shortest decimal") << 0.1 << "0.1";
        QTest::newRow("large whole") << 120000000.0 << "120000000";
    }

    void writesPricesForEditing()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(planPriceText(price), text);
        // What the form shows reads back as the same price.
        QCOMPARE(planPriceFromText(text), std::optional<double>(price));
    }
};

KELZA_TEST_MAIN(TestPlanPrice)
#include "tst_plan_price.moc"
