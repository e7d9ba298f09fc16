#include "platform/charts/plots.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QToolTip>

#include <algorithm>

namespace kelza::charts {

namespace {

constexpr int kLineWidth = 3;
constexpr int kLineMarkerSize = 6;
// The line's first and last points stand this far (in positions) inside the plot.
constexpr qreal kLineInset = 0.25;

QAbstractBarSeries *barSeriesOf(QChart *chart)
{
    return static_cast<QAbstractBarSeries *>(chart->series().first());
}

// While the pointer rests on a bar of `set`, the tip of its category.
void showTips(QBarSet *set, const QStringList &tips)
{
    QObject::connect(set, &QBarSet::hovered, set, [tips](bool over, int index) {
        if (over && index >= 0 && index < tips.size())
            QToolTip::showText(QCursor::pos(), tips.at(index));
        else
            QToolTip::hideText();
    });
}

QChart *barChart(const BarChartData &data)
{
    auto *chart = new QChart;
    QAbstractBarSeries *series = data.stacked ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                              : static_cast<QAbstractBarSeries *>(new QBarSeries);
    for (qsizetype i = 0; i < data.sets.size(); ++i) {
        auto *set = new QBarSet(QString());
        set->append(data.sets.at(i));
        set->setBorderColor(Qt::transparent);
        if (i < data.tips.size())
            showTips(set, data.tips.at(i));
        series->append(set);
    }
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(distinct(data.categories));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QCategoryAxis *y = valueAxis(data.axis);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

// Keeps the bars of a group `groupWidth` pixels wide whatever the plot's width.
void keepGroupWidth(QChart *chart, int groupWidth, qsizetype groups)
{
    QAbstractBarSeries *series = barSeriesOf(chart);
    const qreal count = qreal(std::max<qsizetype>(1, groups));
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
    const qreal last = std::max<qreal>(1, qreal(data.values.size() - 1));
    x->setStartValue(0);
    x->setRange(-kLineInset, last + kLineInset);
    QStringList texts;
    for (const auto &[text, position] : data.labels)
        texts.append(text);
    texts = distinct(texts);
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
    series->setPieSize(2 * outer / data.box);
    series->setHoleSize(2 * data.hole / data.box);
    for (qsizetype i = 0; i < data.sections.size(); ++i) {
        QPieSlice *slice = series->append(data.labels.value(i), data.sections.at(i));
        slice->setLabelVisible(i < data.labels.size());
        // Level, half-way across the ring, whatever the section's angle.
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
    }
    chart->addSeries(series);
    return chart;
}

} // namespace

BarPlot::BarPlot(const BarChartData &data, QWidget *parent)
    : PlotView(barChart(data), data.height, data.axis, parent)
{
    keepGroupWidth(chart(), data.groupWidth, data.categories.size());
}

void BarPlot::colourSeries(const ChartLook &look)
{
    const QList<QBarSet *> sets = barSeriesOf(chart())->barSets();
    for (qsizetype i = 0; i < sets.size(); ++i) {
        sets.at(i)->setColor(look.series.value(i));
        const QList<QColor> stops = look.gradients.value(i);
        if (stops.size() < 2)
            continue;
        QLinearGradient gradient(0, 0, 1, 1);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        for (qsizetype s = 0; s < stops.size(); ++s)
            gradient.setColorAt(qreal(s) / qreal(stops.size() - 1), stops.at(s));
        sets.at(i)->setBrush(gradient);
    }
}

LinePlot::LinePlot(const LineChartData &data, QWidget *parent)
    : PlotView(lineChart(data), data.height, data.axis, parent)
{ }

void LinePlot::colourSeries(const ChartLook &look)
{
    const QColor color = look.series.value(0);
    QColor fill = color;
    fill.setAlpha(look.areaAlpha);
    static_cast<QAreaSeries *>(chart()->series().at(0))->setBrush(fill);
    QPen pen(color, kLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    static_cast<QSplineSeries *>(chart()->series().at(1))->setPen(pen);
}

RingPlot::RingPlot(const RingChartData &data, QWidget *parent)
    : PlotView(ringChart(data), data.box, ValueAxis{.labelled = false, .grid = GridLines::None}, parent)
    , m_gap(data.gap)
{ }

void RingPlot::colourSeries(const ChartLook &look)
{
    const QList<QPieSlice *> slices = static_cast<QPieSeries *>(chart()->series().first())->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        slices.at(i)->setColor(look.series.value(i));
        slices.at(i)->setBorderColor(look.background);
        slices.at(i)->setBorderWidth(m_gap);
        slices.at(i)->setLabelColor(look.sectionText);
        slices.at(i)->setLabelFont(look.sectionFont);
    }
}

} // namespace kelza::charts
