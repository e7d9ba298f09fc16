/*
 * Checks the statistic comparison row and the possession chart, mostly through the numbers they
 * work out before painting: texts, flex factors, section values, titles and colours. Data rows
 * cover zero totals, one-sided values, rounding and negative input. Two further tests show the
 * widgets in a frame, one to measure the bar's parts and one to paint the chart in both themes.
 */
#include "match_widgets_fixture.h"

#include "features/matches/presentation/widgets/possession_chart.h"
#include "shared/widgets/stat_compare_row.h"
#include "support/test_main.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

using namespace kelza;

class TestMatchStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init() { test::useTheme(false); }

    void compareRows_data()
    {
        QTest::addColumn<double>("home");
        QTest::addColumn<double>("away");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("homeText");
        QTest::addColumn<QString>("awayText");
        QTest::addColumn<int>("homeFlex");
        QTest::addColumn<int>("awayFlex");
        // The two factors add up to 1000 in each row. With no total to divide by, the bar is split
        // in half.
        QTest::newRow("zero total") << 0.0 << 0.0 << false << u"0"_qs << u"0"_qs << 500 << 500;
        // The home share of 1000 is held to 999 and the away side gets the remaining 1, so neither
        // factor is ever zero and both parts keep a place in the bar.
        QTest::newRow("home only") << 3.0 << 0.0 << false << u"3"_qs << u"0"_qs << 999 << 1;
        QTest::newRow("away only") << 0.0 << 12.0 << false << u"0"_qs << u"12"_qs << 1 << 999;
        QTest::newRow("three to one") << 3.0 << 1.0 << false << u"3"_qs << u"1"_qs << 750 << 250;
        // The text drops the decimals but the bar does not: 2.9 of 3.9 is 0.7436, so 744, where
        // the shown 2 of 3 would give 667.
        QTest::newRow("whole part") << 2.9 << 1.0 << false << u"2"_qs << u"1"_qs << 744 << 256;
        // Percentages keep one decimal, left out when it is zero, as in the next row's "55%".
        QTest::newRow("one decimal") << 47.5 << 52.5 << true << u"47.5%"_qs << u"52.5%"_qs << 475 << 525;
        QTest::newRow("whole percent") << 55.0 << 45.0 << true << u"55%"_qs << u"45%"_qs << 550 << 450;
        QTest::newRow("decimal rounded") << 33.33 << 66.67 << true << u"33.3%"_qs << u"66.7%"_qs << 333 << 667;
        // 0.9995 of the total rounds to 1000: held to 999.
        QTest::newRow("held under 1000") << 1999.0 << 1.0 << false << u"1999"_qs << u"1"_qs << 999 << 1;
    }

    void compareRows()
    {
        QFETCH(double, home);
        QFETCH(double, away);
        QFETCH(bool, percent);
        QFETCH(QString, homeText);
        QFETCH(QString, awayText);
        QFETCH(int, homeFlex);
        QFETCH(int, awayFlex);
        const StatCompareRow row(u"Possession"_qs, home, away, percent);
        QCOMPARE(row.findChild<QLabel *>(u"home"_qs)->text(), homeText);
        QCOMPARE(row.findChild<QLabel *>(u"away"_qs)->text(), awayText);
        QCOMPARE(row.findChild<QLabel *>(u"label"_qs)->text(), u"Possession"_qs);
        // The parentheses keep the comma inside the braces from being read as a separator between
        // macro arguments.
        QCOMPARE(row.flex(), (SplitFlex{homeFlex, awayFlex}));
    }

    // The flex factors are the bar parts' stretch: their widths keep the ratio.
    void barWidthsFollowTheFlex()
    {
        auto *row = new StatCompareRow(u"Tirs"_qs, 3, 1);
        test::PageFrame frame(row, 1000);
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const int home = row->findChild<QWidget *>(u"homeBar"_qs)->width();
        const int away = row->findChild<QWidget *>(u"awayBar"_qs)->width();
        QVERIFY(home > 0 && away > 0);
        // Values 3 and 1 give factors 750 and 250, so home should be three times away. Widths are
        // whole pixels, and one pixel more or less on the away bar moves the tripled value by 3,
        // hence the tolerance.
        QVERIFY2(qAbs(home - 3 * away) <= 3, qPrintable(u"%1 against %2"_qs.arg(home).arg(away)));
    }

    void possession_data()
    {
        QTest::addColumn<double>("home");
        QTest::addColumn<double>("away");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("grey");
        // Two zeros give no proportions to draw, so the chart shows two equal grey halves without
        // titles.
        QTest::newRow("both zero") << 0.0 << 0.0 << QList<double>{1, 1} << QStringList{QString(), QString()} << true;
        QTest::newRow("sixty forty") << 60.0 << 40.0 << QList<double>{60, 40} << QStringList{u"60%"_qs, u"40%"_qs}
                                     << false;
        // Titles are rounded one by one and may not add up to 100, here 48 and 53; the section
        // values keep their decimals.
        QTest::newRow("rounded titles") << 47.5 << 52.5 << QList<double>{47.5, 52.5}
                                        << QStringList{u"48%"_qs, u"53%"_qs} << false;
        QTest::newRow("negative drawn as zero")
            << -10.0 << 100.0 << QList<double>{0, 100} << QStringList{u"0%"_qs, u"100%"_qs} << false;
        // The negative value becomes zero first, which leaves two zeros and so the same grey
        // halves as above.
        QTest::newRow("negative and zero")
            << -5.0 << 0.0 << QList<double>{1, 1} << QStringList{QString(), QString()} << true;
    }

    void possession()
    {
        QFETCH(double, home);
        QFETCH(double, away);
        QFETCH(QList<double>, values);
        QFETCH(QStringList, titles);
        QFETCH(bool, grey);
        const PossessionChart chart(home, away);
        // A section works out its colour from the theme it is given, so the light one is passed
        // explicitly.
        const ui::ThemeData theme = AppTheme::lightTheme();
        // A failed comparison returns from the test, so the loop below never asks for a section
        // that is not there.
        QCOMPARE(chart.sections().size(), 2);
        for (qsizetype index = 0; index < 2; ++index) {
            const PossessionChart::Section &section = chart.sections().at(index);
            QCOMPARE(section.value, values.at(index));
            QCOMPARE(section.title, titles.at(index));
            // The first section is home in green, the second away in navy, unless the chart is the
            // grey placeholder.
            const QColor expected = grey ? QColor(0xE7EAEE) : index == 0 ? QColor(0x16A34A) : QColor(0x0B2540);
            QCOMPARE(section.color(theme), expected);
        }
    }

    void possessionRenders()
    {
        for (const bool dark : {false, true}) {
            // The theme is set before the charts are built, and the frame deletes them at the end
            // of each pass, so no widget lives through a theme change.
            test::useTheme(dark);
            auto *charts = new QWidget;
            auto *row = new QHBoxLayout(charts);
            row->addWidget(new PossessionChart(60, 40));
            // Two zeros make the grey placeholder, painted beside a normal chart so that both
            // drawing cases are run.
            row->addWidget(new PossessionChart(0, 0));
            test::PageFrame frame(charts, 600);
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            QVERIFY(!test::saveShot(frame, u"possession"_qs, dark).isNull());
        }
    }
};

KELZA_TEST_MAIN(TestMatchStatistics)
#include "tst_match_statistics.moc"
