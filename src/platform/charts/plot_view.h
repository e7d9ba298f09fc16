#pragma once

#include "platform/charts/chart_module.h"

#include <QChartView>

QT_BEGIN_NAMESPACE
class QCategoryAxis;
QT_END_NAMESPACE

namespace kelza::charts {

// A chart drawn by Qt Charts: no legend, no background (the card shows through), a fixed
// height, its series animated when they change. The labels of its vertical category axis, if
// any, it writes itself in the space reserved left of the plot: the toolkit cuts them to "…"
// as soon as they stand closer than their line height. It labels every step of the axis while
// the labels stand apart at the plot's height, else every 2, 5, 10, 20… steps (see labelStep),
// with a grid line at each label.
class PlotView
    : public QChartView
    , public Chart
{
public:
    QWidget *widget() override { return this; }
    // Styles the axes (labels in the axis font, horizontal grid lines only, no axis line)
    // and colours the series.
    void setLook(const ChartLook &look) override;

protected:
    PlotView(QChart *chart, int height, const ValueAxis &values, QWidget *parent);
    virtual void colourSeries(const ChartLook &look) = 0;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    // Labels the value axis anew when the plot's height or the font leaves room for another
    // number of labels.
    void spaceLabels();

    QCategoryAxis *m_values = nullptr;
    qint64 m_maxY = 0;
    qint64 m_unit = 1;
    qint64 m_shownStep = 0;
    int m_labelSpace = 0;
    GridLines m_grid = GridLines::None;
    QFont m_font;
    QColor m_text;
};

// The value axis from 0 to the axis's maximum, labelled at every step.
QCategoryAxis *valueAxis(const ValueAxis &values);

// The step between two labels of an axis from 0 to `maxY` drawn `plotHeight` pixels high: the
// axis's own `unit` while its labels, `labelHeight` high, stand apart, else the smallest of 2,
// 5, 10, 20, 50… units that keeps them apart.
qint64 labelStep(qint64 unit, qint64 maxY, qreal plotHeight, qreal labelHeight);

// Texts an axis may show once: a repeated one gets invisible marks.
QStringList distinct(const QStringList &labels);

} // namespace kelza::charts
