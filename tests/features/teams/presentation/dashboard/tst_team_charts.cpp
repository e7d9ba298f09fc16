/*
 * Builds the team chart widgets from small data sets, then reaches the Qt Charts objects inside
 * them to check axes, values, colours and legends. The helpers at the top do the digging: from
 * widget to chart, from chart to axis or legend texts. The slots share the application's current
 * theme: initTestCase sets the light one, and the last slot switches to dark and then puts light
 * back. Expected result colours are computed from the current theme, not written out as constants.
 */
#include "core/constants/app_theme.h"
#include "features/teams/presentation/dashboard/team_charts.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/chart_legend.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplineSeries>
#include <QTest>

using namespace kelza;

namespace {

// Goals equal the position, so the largest is count - 1. Names wrap after twelve, which gives a
// second January at position 12.
QList<MonthResult> monthsOf(qsizetype count)
{
    QList<MonthResult> months;
    for (qsizetype i = 0; i < count; ++i)
        months.append(MonthResult{QStringLiteral("2024-%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')), 1, 0, 0, i});
    return months;
}

// The chart the library drew in `widget`; null when it drew none.
QChart *chartOf(const QWidget &widget)
{
    const auto *view = widget.findChild<QChartView *>();
    return view ? view->chart() : nullptr;
}

// Null when there is no axis in that direction or it has another type. QBarCategoryAxis does not
// derive from QCategoryAxis, so the tests cast the horizontal axis of bar charts themselves.
QCategoryAxis *axisOf(QChart *chart, Qt::Orientation orientation)
{
    const QList<QAbstractAxis *> axes = chart->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(axes.first());
}

// The labels of a category axis without the marks that keep repeated texts apart.
QStringList labelsOf(QCategoryAxis *axis)
{
    // QCategoryAxis needs distinct labels, yet two Januaries share one text. U+200B is a
    // zero-width space: invisible on screen, but enough to tell them apart. Only this copy of the
    // list is stripped.
    QStringList labels = axis->categoriesLabels();
    for (QString &label : labels)
        label.remove(QChar(0x200B));
    return labels;
}

// The dots come in the order of the child tree, so comparing this list also checks the order of
// the legend.
QStringList legendOf(const QWidget &chart)
{
    QStringList labels;
    for (const LegendDot *dot : chart.findChildren<LegendDot *>())
        labels.append(dot->label());
    return labels;
}

// Ignores the theme; it serves the line charts whose colour is not being checked.
QColor green(const ui::ThemeData &)
{
    return Qt::green;
}

// `to` is included when the step lands on it: 0 to 6 by 2 gives 0, 2, 4, 6. The step must be above
// 0 or the loop would not end.
QStringList countLabels(qint64 from, qint64 to, qint64 step)
{
    QStringList labels;
    for (qint64 v = from; v <= to; v += step)
        labels.append(QString::number(v));
    return labels;
}

} // namespace

class TestTeamCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before the test slots. The theme changes immediately because the tests read
        // colours without running an event loop first.
        test::prepareTestEnvironment();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    void barChartAxes();
    void emptyBarChartKeepsItsLegend();
    void lineChartLabelsEvenMonths_data();
    void lineChartLabelsEvenMonths();
    void donutDrawsOnlyCountsAboveZero();
    void donutWithoutResults();
    void genderChartColoursAndScale();
    void aThemeSwitchRecoloursEveryChart();
};

void TestTeamCharts::barChartAxes()
{
    QList<MonthResult> months{{u"2024-07"_qs, 6, 1, 0, 0}, {u"2024-08"_qs, 0, 2, 3, 0}};
    ResultsBarChart chart(months);
    QCategoryAxis *y = axisOf(chartOf(chart), Qt::Vertical);
    QVERIFY(y);
    // The largest count is 6, so the axis ends at 7; with a step of 2 the last label is 6.
    QCOMPARE(y->max(), 7.0);
    QCOMPARE(labelsOf(y), countLabels(0, 6, 2));
    auto *x = qobject_cast<QBarCategoryAxis *>(chartOf(chart)->axes(Qt::Horizontal).first());
    QCOMPARE(x->categories(), QStringList({u"juil"_qs, u"août"_qs}));
    const auto *series = qobject_cast<QBarSeries *>(chartOf(chart)->series().first());
    QCOMPARE(series->count(), 3);
    const ResultColors colors = ResultColors::of(ui::currentTheme());
    // A bar set holds one result for all months: the first index picks wins, draws or defeats, the
    // second the month. Set 2, value 1 is thus the 3 defeats of August.
    QCOMPARE(series->barSets().at(0)->at(0), 6.0);
    QCOMPARE(series->barSets().at(0)->color(), colors.win);
    QCOMPARE(series->barSets().at(2)->at(1), 3.0);
    QCOMPARE(series->barSets().at(2)->color(), colors.defeat);
}

void TestTeamCharts::emptyBarChartKeepsItsLegend()
{
    // Without months the axes are still created, with the vertical one reaching 2, and the legend
    // still names all three results.
    ResultsBarChart chart({});
    QCategoryAxis *y = axisOf(chartOf(chart), Qt::Vertical);
    QCOMPARE(y->min(), 0.0);
    QCOMPARE(y->max(), 2.0);
    QVERIFY(qobject_cast<QBarCategoryAxis *>(chartOf(chart)->axes(Qt::Horizontal).first())->categories().isEmpty());
    QCOMPARE(legendOf(chart), QStringList({u"Victoires"_qs, u"Nuls"_qs, u"Défaites"_qs}));

    GoalsLineChart line({}, green, 180);
    QCOMPARE(axisOf(chartOf(line), Qt::Vertical)->max(), 2.0);
    QVERIFY(labelsOf(axisOf(chartOf(line), Qt::Horizontal)).isEmpty());
}

void TestTeamCharts::lineChartLabelsEvenMonths_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<qreal>>("positions");
    // Twelve months end at position 11, which is odd, so the last label is November at 10.
    QTest::newRow("twelve months") << 12
                                   << QStringList{u"janv"_qs, u"mars"_qs, u"mai"_qs, u"juil"_qs, u"sept"_qs, u"nov"_qs}
                                   << QList<qreal>{0, 2, 4, 6, 8, 10};
    // The second January must appear as a label of its own at 12, not be lost as a duplicate of
    // the first.
    QTest::newRow("thirteen months") << 13 << QStringList{u"janv"_qs, u"mars"_qs, u"mai"_qs, u"juil"_qs,
                                                          u"sept"_qs, u"nov"_qs,  u"janv"_qs}
                                     << QList<qreal>{0, 2, 4, 6, 8, 10, 12};
}

void TestTeamCharts::lineChartLabelsEvenMonths()
{
    QFETCH(int, count);
    QFETCH(QStringList, labels);
    QFETCH(QList<qreal>, positions);
    GoalsLineChart chart(monthsOf(count), green, 180);
    QCategoryAxis *x = axisOf(chartOf(chart), Qt::Horizontal);
    QCOMPARE(labelsOf(x), labels);
    QList<qreal> shownAt;
    // Uses the raw labels, marks included, because endValue looks a category up by its exact text;
    // a stripped `janv` could not tell position 0 from 12.
    for (const QString &label : x->categoriesLabels())
        shownAt.append(x->endValue(label));
    QCOMPARE(shownAt, positions);
    // The goals go up to count - 1: the axis ends one above.
    QCOMPARE(axisOf(chartOf(chart), Qt::Vertical)->max(), qreal(count));
}

void TestTeamCharts::donutDrawsOnlyCountsAboveZero()
{
    // The draws are 0 and get no slice, so the defeats move up to index 1. The legend still lists
    // them as `0 N`, and the total is 3 + 0 + 1 = 4.
    ResultsDonut donut(3, 0, 1);
    QVERIFY(chartOf(donut));
    const auto *series = qobject_cast<QPieSeries *>(chartOf(donut)->series().first());
    const ResultColors colors = ResultColors::of(ui::currentTheme());
    QCOMPARE(series->count(), 2);
    QCOMPARE(series->slices().at(0)->value(), 3.0);
    QCOMPARE(series->slices().at(0)->color(), colors.win);
    QCOMPARE(series->slices().at(1)->color(), colors.defeat);
    QCOMPARE(donut.findChild<QLabel *>(u"donutTotal"_qs)->text(), u"4"_qs);
    QCOMPARE(legendOf(donut), QStringList({u"3 V"_qs, u"0 N"_qs, u"1 D"_qs}));
}

void TestTeamCharts::donutWithoutResults()
{
    ResultsDonut donut(0, 0, 0);
    // With no result at all, a message replaces the chart, the total and the legend.
    QVERIFY(!chartOf(donut));
    QCOMPARE(donut.findChild<QLabel *>(u"noMatchPlayed"_qs)->text(), u"Aucun match joué"_qs);
    QVERIFY(legendOf(donut).isEmpty());
    QVERIFY(!donut.findChild<QLabel *>(u"donutTotal"_qs));
}

void TestTeamCharts::genderChartColoursAndScale()
{
    CategoryMatrix matrix;
    for (const QString &gender : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs})
        matrix.append({gender, {{u"Senior"_qs, 1}}});
    // U17 is not among the categories passed to the chart, so its 30 has no bar, yet it still
    // raises the axis to 31.
    matrix[0].second.append({u"U17"_qs, 30});
    const QStringList categories{u"Sous minimes"_qs, u"Senior"_qs, u"Non renseigné"_qs};
    CategoryGenderChart chart(matrix, categories);
    const auto *series = qobject_cast<QBarSeries *>(chartOf(chart)->series().first());
    QCOMPARE(series->count(), 5);
    // The fifth gender takes the first one's colour again, so the palette repeats after four.
    QCOMPARE(series->barSets().at(4)->color(), series->barSets().at(0)->color());
    QVERIFY(series->barSets().at(1)->color() != series->barSets().at(0)->color());
    // Values follow the order of `categories`: Senior is index 1. Sous minimes has no entry in the
    // matrix and is drawn as 0.
    QCOMPARE(series->barSets().at(0)->at(1), 1.0);
    QCOMPARE(series->barSets().at(0)->at(0), 0.0);
    QCategoryAxis *y = axisOf(chartOf(chart), Qt::Vertical);
    QCOMPARE(y->max(), 31.0);
    QCOMPARE(labelsOf(y), countLabels(0, 31, 1));
    auto *x = qobject_cast<QBarCategoryAxis *>(chartOf(chart)->axes(Qt::Horizontal).first());
    // The axis keeps only the first word of a category, so `Sous minimes` becomes `Sous`.
    QCOMPARE(x->categories(), QStringList({u"Sous"_qs, u"Senior"_qs, u"Non"_qs}));
    QCOMPARE(legendOf(chart), QStringList({u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}));
}

// The charts keep their series across a theme switch and take the new theme's colours.
void TestTeamCharts::aThemeSwitchRecoloursEveryChart()
{
    ResultsBarChart bars({{u"2024-07"_qs, 6, 1, 2, 0}});
    // All three counts are above 0, so each result has its slice and index 2 is the defeats.
    ResultsDonut donut(3, 1, 2);
    // The colour must depend on the theme here, or a switch would leave nothing to observe on the
    // curve.
    GoalsLineChart line(
        monthsOf(3), [](const ui::ThemeData &t) { return t.colorScheme.primary; }, 180);
    CategoryMatrix matrix;
    for (const QString &gender : {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs})
        matrix.append({gender, {{u"Senior"_qs, 1}}});
    CategoryGenderChart genders(matrix, {u"Senior"_qs});

    ui::ThemeManager().setTheme(AppTheme::darkTheme(), ui::ThemeManager::Transition::Immediate);
    const ui::ThemeData &dark = ui::currentTheme();
    const ResultColors colors = ResultColors::of(dark);
    // What differs between the two themes.
    const ui::ThemeData light = AppTheme::lightTheme();
    // If both themes shared these colours, the comparisons below would pass even for a chart that
    // had kept its old ones.
    QVERIFY(dark.colorScheme.primary != light.colorScheme.primary && dark.card.color != light.card.color &&
            genderColor(dark, 3) != genderColor(light, 3));

    const auto *barSets = qobject_cast<QBarSeries *>(chartOf(bars)->series().first());
    QCOMPARE(barSets->barSets().at(0)->color(), colors.win);
    QCOMPARE(barSets->barSets().at(1)->color(), colors.draw);
    QCOMPARE(barSets->barSets().at(2)->color(), colors.defeat);
    const auto *slices = qobject_cast<QPieSeries *>(chartOf(donut)->series().first());
    QCOMPARE(slices->slices().at(0)->color(), colors.win);
    QCOMPARE(slices->slices().at(2)->color(), colors.defeat);
    QCOMPARE(slices->slices().at(0)->borderColor(), dark.card.color);
    // The curve is the second series of the line chart; its colour comes from calling the function
    // above with the dark theme.
    const auto *curve = qobject_cast<QSplineSeries *>(chartOf(line)->series().at(1));
    QCOMPARE(curve->pen().color(), dark.colorScheme.primary);
    const auto *genderSets = qobject_cast<QBarSeries *>(chartOf(genders)->series().first());
    QCOMPARE(genderSets->barSets().at(3)->color(), genderColor(dark, 3));
    // The legend dots are separate widgets, so their colours are checked apart from those of the
    // series.
    QCOMPARE(bars.findChildren<LegendDot *>().at(2)->color(), colors.defeat);
    QCOMPARE(genders.findChildren<LegendDot *>().at(3)->color(), genderColor(dark, 3));
    QCOMPARE(donut.findChildren<LegendDot *>().first()->color(), colors.win);

    // The theme outlives this slot, so the light one from initTestCase is put back for whatever
    // runs next.
    ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
}

// As the class is declared in a .cpp file, its moc output must be included after it.
KELZA_TEST_MAIN(TestTeamCharts)
#include "tst_team_charts.moc"
