/*
 * Builds the Qt Charts objects behind the bar, line and ring plots and colours them. Each
 * constructor turns its data into a QChart through a builder and hands it to PlotView, without
 * choosing the colours of the series. Those come later through colourSeries(), which finds the
 * series by their position in the chart and casts them to a fixed type. The order and type of the
 * series a builder adds must therefore match what the colourSeries() of the same plot expects.
 */
#include "features/teams/presentation/dashboard/charts/plots.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplineSeries>

#include <algorithm>

namespace kelza::charts {

namespace {

// Out of 255, so the fill is about 12% opaque.
constexpr int kPlotFillAlpha = 30;
constexpr int kLineWidth = 3;
constexpr int kLineMarkerSize = 6;
// The line's first and last points stand this far (in positions) inside the plot.
constexpr qreal kLineInset = 0.25;

QChart *barChart(const BarChartData &data)
{
    auto *chart = new QChart;
    auto *series = new QBarSeries;
    // One bar set per list, each holding one value per category. The sets keep the order of
    // `data.sets`, which later picks their colours.
    for (const QList<qreal> &values : data.sets) {
        auto *set = new QBarSet(QString());
        set->append(values);
        set->setBorderColor(Qt::transparent);
        series->append(set);
    }
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    // A category axis drops a label it already holds, so repeated names have to be made distinct
    // or the bars would outnumber the categories.
    x->append(distinct(data.categories));
    chart->addAxis(x, Qt::AlignBottom);
    // attachAxis() works only once both the series and the axis belong to the chart.
    series->attachAxis(x);
    QCategoryAxis *y = valueAxis(data.axis);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

// Keeps the bars of a group `groupWidth` pixels wide whatever the plot's width.
void keepGroupWidth(QChart *chart, int groupWidth, qsizetype groups)
{
    auto *series = static_cast<QBarSeries *>(chart->series().first());
    const qreal count = qreal(std::max<qsizetype>(1, groups));
    // Qt takes a bar width as a fraction of the category's slot, so it is worked out again on each
    // change of the plot area. With 600 pixels, 6 groups and a group width of 32, the slot is 100
    // and the fraction 0.32. The lower bounds of 1 prevent a division by zero.
    QObject::connect(chart, &QChart::plotAreaChanged, series, [series, groupWidth, count](const QRectF &plot) {
        const qreal slot = std::max<qreal>(1, plot.width()) / count;
        series->setBarWidth(std::clamp(qreal(groupWidth) / slot, 0.05, 0.9));
    });
}

// The area first, then the line over it.
QChart *lineChart(const LineChartData &data)
{
    auto *chart = new QChart;
    auto *line = new QSplineSeries;
    // The area does not own its edge: the edge is the area's child.
    auto *area = new QAreaSeries;
    // The area needs its own copy of the points as its upper edge. With no lower series, it fills
    // down to the bottom of the plot.
    auto *upper = new QLineSeries(area);
    for (qsizetype i = 0; i < data.values.size(); ++i) {
        line->append(qreal(i), data.values.at(i));
        upper->append(qreal(i), data.values.at(i));
    }
    area->setUpperSeries(upper);
    area->setPen(Qt::NoPen);
    line->setPointsVisible(true);
    line->setMarkerSize(kLineMarkerSize);
    chart->addSeries(area);
    chart->addSeries(line);

    auto *x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // At least 1, so that an empty or single-valued line still gets a range with some width. Seven
    // values give -0.25 to 6.25.
    const qreal last = std::max<qreal>(1, qreal(data.values.size() - 1));
    x->setStartValue(0);
    x->setRange(-kLineInset, last + kLineInset);
    QStringList texts;
    for (const auto &[text, position] : data.labels)
        texts.append(text);
    texts = distinct(texts);
    // The index pairs each text with its position, so distinct() has to keep the count and the
    // order. QCategoryAxis also refuses a position that is not beyond the previous one.
    for (qsizetype i = 0; i < texts.size(); ++i)
        x->append(texts.at(i), data.labels.at(i).second);
    chart->addAxis(x, Qt::AlignBottom);
    QCategoryAxis *y = valueAxis(data.axis);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(area), static_cast<QAbstractSeries *>(line)}) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    return chart;
}

QChart *ringChart(const RingChartData &data)
{
    auto *chart = new QChart;
    auto *series = new QPieSeries;
    const qreal outer = data.hole + data.thickness;
    // Both sizes are fractions of the plot, while the data holds radii in pixels, hence the
    // doubling. An outer radius of 80 in a box of 200 gives 0.8.
    series->setPieSize(2 * outer / data.box);
    series->setHoleSize(2 * data.hole / data.box);
    for (const qreal value : data.sections)
        series->append(QString(), value)->setLabelVisible(false);
    chart->addSeries(series);
    return chart;
}

} // namespace

BarPlot::BarPlot(const BarChartData &data, QWidget *parent)
    : PlotView(barChart(data), data.height, data.axis.labelSpace, parent)
{
    keepGroupWidth(chart(), data.groupWidth, data.categories.size());
}

void BarPlot::colourSeries(const ChartLook &look)
{
    const QList<QBarSet *> sets = static_cast<QBarSeries *>(chart()->series().first())->barSets();
    // value() gives an invalid colour instead of failing when the look has fewer colours than
    // there are sets.
    for (qsizetype i = 0; i < sets.size(); ++i)
        sets.at(i)->setColor(look.series.value(i));
}

LinePlot::LinePlot(const LineChartData &data, QWidget *parent)
    : PlotView(lineChart(data), data.height, data.axis.labelSpace, parent)
{ }

void LinePlot::colourSeries(const ChartLook &look)
{
    const QColor color = look.series.value(0);
    QColor fill = color;
    fill.setAlpha(kPlotFillAlpha);
    // Position 0 is the area and 1 the line, as lineChart() added them.
    static_cast<QAreaSeries *>(chart()->series().at(0))->setBrush(fill);
    QPen pen(color, kLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    static_cast<QSplineSeries *>(chart()->series().at(1))->setPen(pen);
}

RingPlot::RingPlot(const RingChartData &data, QWidget *parent)
    : PlotView(ringChart(data), data.box, 0, parent)
    , m_gap(data.gap)
{ }

void RingPlot::colourSeries(const ChartLook &look)
{
    const QList<QPieSlice *> slices = static_cast<QPieSeries *>(chart()->series().first())->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        slices.at(i)->setColor(look.series.value(i));
        // The gap is no empty space: it is a border in the background's colour, so it has to be
        // set again whenever that colour changes.
        slices.at(i)->setBorderColor(look.background);
        slices.at(i)->setBorderWidth(m_gap);
    }
}

} // namespace kelza::charts
