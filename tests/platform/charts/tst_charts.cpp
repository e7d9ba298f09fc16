#include "core/constants/app_theme.h"
#include "platform/ui/chart_loader.h"
#include "platform/ui/chart_look.h"
#include "platform/ui/theme_manager.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

#include <memory>

using namespace kelza;

namespace {

QChart *chartIn(charts::Chart *chart)
{
    return static_cast<QChartView *>(chart->widget())->chart();
}

QAbstractAxis *valueAxisOf(QChart *chart)
{
    return chart->axes(Qt::Vertical).first();
}

charts::ChartLook lookWith(QList<QColor> series)
{
    return ui::chartLook(AppTheme::lightTheme(), std::move(series));
}

charts::BarChartData resultsByMonth()
{
    return {.categories = {u"janv"_qs, u"févr"_qs},
            .sets = {{3, 1}, {1, 0}, {2, 2}},
            .tips = {{u"Domicile : 3"_qs, u"Domicile : 1"_qs}, {u"Nuls : 1"_qs, u"Nuls : 0"_qs}},
            .axis = {.maxY = 4, .step = 1, .labelSpace = 28, .grid = charts::GridLines::Dashed},
            .groupWidth = 44,
            .height = 240};
}

} // namespace

class TestCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void barsAreGroupedOrPiled_data()
    {
        QTest::addColumn<bool>("stacked");
        QTest::newRow("grouped") << false;
        QTest::newRow("stacked") << true;
    }

    void barsAreGroupedOrPiled()
    {
        QFETCH(bool, stacked);
        QWidget parent;
        charts::BarChartData data = resultsByMonth();
        data.stacked = stacked;
        charts::Chart *chart = ui::chartMaker().bars(data, &parent);
        auto *series = static_cast<QAbstractBarSeries *>(chartIn(chart)->series().first());
        QCOMPARE(series->type(), stacked ? QAbstractSeries::SeriesTypeStackedBar : QAbstractSeries::SeriesTypeBar);
        QCOMPARE(series->count(), 3);
        QCOMPARE(series->barSets().at(2)->at(1), 2.0);
    }

    void aBarShowsItsTipWhileThePointerRestsOnIt()
    {
        QWidget parent;
        charts::Chart *chart = ui::chartMaker().bars(resultsByMonth(), &parent);
        const QList<QBarSet *> sets = static_cast<QAbstractBarSeries *>(chartIn(chart)->series().first())->barSets();
        Q_EMIT sets.at(1)->hovered(true, 0);
        QTRY_COMPARE(QToolTip::text(), u"Nuls : 1"_qs);
        Q_EMIT sets.at(1)->hovered(false, 0);
        QTRY_VERIFY(!QToolTip::isVisible());
        // The third set has no tips.
        Q_EMIT sets.at(2)->hovered(true, 1);
        QVERIFY(!QToolTip::isVisible());
    }

    void gridLinesAsAsked_data()
    {
        QTest::addColumn<charts::GridLines>("grid");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<Qt::PenStyle>("style");
        QTest::newRow("none") << charts::GridLines::None << false << Qt::SolidLine;
        QTest::newRow("solid") << charts::GridLines::Solid << true << Qt::SolidLine;
        QTest::newRow("dashed") << charts::GridLines::Dashed << true << Qt::CustomDashLine;
    }

    void gridLinesAsAsked()
    {
        QFETCH(charts::GridLines, grid);
        QFETCH(bool, visible);
        QFETCH(Qt::PenStyle, style);
        QWidget parent;
        charts::LineChartData data{.values = {2, 0, 3}, .axis = {.maxY = 4, .grid = grid}, .height = 130};
        charts::Chart *chart = ui::chartMaker().line(data, &parent);
        chart->setLook(lookWith({QColor(0x4C, 0xC9, 0x6A)}));
        QAbstractAxis *values = valueAxisOf(chartIn(chart));
        QCOMPARE(values->isGridLineVisible(), visible);
        if (visible) {
            QCOMPARE(values->gridLinePen().style(), style);
            QCOMPARE(values->gridLinePen().color(), AppTheme::lightTheme().divider.color);
        }
        if (style == Qt::CustomDashLine)
            QCOMPARE(values->gridLinePen().dashPattern(), (QList<qreal>{4, 4}));
    }

    // Every step of the value axis is labelled while the labels stand apart at the chart's
    // height; a longer axis is labelled every 2, 5, 10… steps, its labels never closer than
    // their line, and a grid line at each label only.
    void valueLabelsNeverCrowd_data()
    {
        QTest::addColumn<qint64>("maxY");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<bool>("everyUnit");
        QTest::newRow("0 to 4") << qint64(4) << qint64(1) << true;
        QTest::newRow("0 to 100 by 25") << qint64(100) << qint64(25) << true;
        QTest::newRow("0 to 19") << qint64(19) << qint64(1) << false;
        QTest::newRow("0 to 1234") << qint64(1234) << qint64(1) << false;
    }

    void valueLabelsNeverCrowd()
    {
        QFETCH(qint64, maxY);
        QFETCH(qint64, unit);
        QFETCH(bool, everyUnit);
        QWidget window;
        charts::Chart *chart = ui::chartMaker().bars(
            {.categories = {u"nov"_qs, u"déc"_qs},
             .sets = {{8, 17}},
             .axis = {.maxY = maxY, .step = unit, .labelSpace = 28, .grid = charts::GridLines::Dashed},
             .groupWidth = 22,
             .height = 220},
            &window);
        const charts::ChartLook look = lookWith({QColor(0x16, 0xA3, 0x4A)});
        chart->setLook(look);
        chart->widget()->resize(600, 220);
        window.resize(600, 220);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(chartIn(chart)->plotArea().height() > 100);
        auto *values = static_cast<QCategoryAxis *>(valueAxisOf(chartIn(chart)));
        const qreal pixelsPerUnit = chartIn(chart)->plotArea().height() / qreal(maxY);
        const qreal lineHeight = QFontMetricsF(look.axisFont).height();

        const auto labelled = [values] {
            QList<qint64> shown;
            for (const QString &label : values->categoriesLabels())
                shown.append(qint64(values->endValue(label)));
            return shown;
        };
        if (everyUnit) {
            QList<qint64> all;
            for (qint64 value = 0; value <= maxY; value += unit)
                all.append(value);
            QCOMPARE(labelled(), all);
            return;
        }
        QTRY_VERIFY(labelled().size() > 1 && labelled().at(1) > unit);
        const QList<qint64> shown = labelled();
        const qint64 step = shown.at(1);
        QCOMPARE(shown.first(), 0);
        for (qsizetype i = 1; i < shown.size(); ++i)
            QCOMPARE(shown.at(i) - shown.at(i - 1), step);
        QVERIFY(shown.last() + step > maxY);
        // A step of the 1, 2, 5 series, as large as needed and no larger.
        qint64 mantissa = step / unit;
        while (mantissa % 10 == 0)
            mantissa /= 10;
        QVERIFY2(mantissa == 1 || mantissa == 2 || mantissa == 5, qPrintable(QString::number(step)));
        QVERIFY(step * pixelsPerUnit >= lineHeight);
        QVERIFY(shown.size() >= 4);
    }

    void theAreaUnderALineTakesTheLooksAlpha()
    {
        QWidget parent;
        charts::Chart *chart =
            ui::chartMaker().line({.values = {1, 2}, .axis = {.maxY = 3, .labelled = false}, .height = 130}, &parent);
        charts::ChartLook look = lookWith({QColor(0x4C, 0xC9, 0x6A)});
        look.areaAlpha = 50;
        chart->setLook(look);
        auto *area = static_cast<QAreaSeries *>(chartIn(chart)->series().first());
        QCOMPARE(area->brush().color(), QColor(0x4C, 0xC9, 0x6A, 50));
        // Without labels the plot takes the whole width.
        QCOMPARE(chartIn(chart)->margins().left(), 0);
    }

    void barsOfASetCanBeFilledWithAGradient()
    {
        QWidget parent;
        charts::Chart *chart = ui::chartMaker().bars(
            {.categories = {u"mai"_qs}, .sets = {{7}}, .axis = {.maxY = 9}, .groupWidth = 22, .height = 220}, &parent);
        charts::ChartLook look = lookWith({QColor(0x16, 0xA3, 0x4A)});
        look.gradients = {{QColor(0x4C, 0xC9, 0x6A), QColor(0x16, 0xA3, 0x4A), QColor(0x0D, 0x6B, 0x32)}};
        chart->setLook(look);
        const QBarSet *set = static_cast<QAbstractBarSeries *>(chartIn(chart)->series().first())->barSets().first();
        const QGradient *gradient = set->brush().gradient();
        QVERIFY(gradient);
        QCOMPARE(gradient->type(), QGradient::LinearGradient);
        QCOMPARE(gradient->stops().size(), 3);
        QCOMPARE(gradient->stops().at(1), (QGradientStop{0.5, QColor(0x16, 0xA3, 0x4A)}));
    }

    void ringSectionsCarryTheirTexts_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("labelled") << QStringList{u"25%"_qs, u"75%"_qs};
        QTest::newRow("bare") << QStringList{};
    }

    void ringSectionsCarryTheirTexts()
    {
        QFETCH(QStringList, labels);
        QWidget parent;
        charts::Chart *chart = ui::chartMaker().ring(
            {.sections = {100, 300}, .labels = labels, .box = 180, .hole = 46, .thickness = 26, .gap = 3}, &parent);
        chart->setLook(lookWith({QColor(0x2E, 0x90, 0xFA), QColor(0xF5, 0x9E, 0x0B)}));
        const QList<QPieSlice *> slices = static_cast<QPieSeries *>(chartIn(chart)->series().first())->slices();
        QCOMPARE(slices.size(), 2);
        for (qsizetype i = 0; i < slices.size(); ++i) {
            QCOMPARE(slices.at(i)->isLabelVisible(), !labels.isEmpty());
            QCOMPARE(slices.at(i)->label(), labels.value(i));
            QCOMPARE(slices.at(i)->labelColor(), AppTheme::lightTheme().colorScheme.onPrimary);
            QCOMPARE(slices.at(i)->borderWidth(), 3);
        }
        QCOMPARE(slices.at(1)->color(), QColor(0xF5, 0x9E, 0x0B));
    }

    void aChartTakesTheNewThemesLook()
    {
        ui::ThemeManager manager;
        manager.setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        QWidget parent;
        charts::Chart *chart = ui::chartMaker().bars(resultsByMonth(), &parent);
        ui::followTheme(chart, [](const ui::ThemeData &theme) { return ui::chartLook(theme, {theme.status.success}); });
        manager.setTheme(AppTheme::darkTheme(), ui::ThemeManager::Transition::Immediate);
        QCOMPARE(valueAxisOf(chartIn(chart))->gridLinePen().color(), AppTheme::darkTheme().divider.color);
        manager.setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
};

KELZA_TEST_MAIN(TestCharts)

#include "tst_charts.moc"
