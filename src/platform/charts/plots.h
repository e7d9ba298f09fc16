#pragma once

#include "platform/charts/plot_view.h"

namespace kelza::charts {

// Bars in groups (or piled) under a category axis; the bars of a group keep their width in
// pixels. A bar with a tip shows it while the pointer rests on it.
class BarPlot : public PlotView
{
public:
    BarPlot(const BarChartData &data, QWidget *parent);

private:
    void colourSeries(const ChartLook &look) override;
};

// A curved line with its points over an area filled in a light shade of its colour.
class LinePlot : public PlotView
{
public:
    LinePlot(const LineChartData &data, QWidget *parent);

private:
    void colourSeries(const ChartLook &look) override;
};

// A ring, its sections apart by gaps of the background's colour, a text on each where given.
class RingPlot : public PlotView
{
public:
    RingPlot(const RingChartData &data, QWidget *parent);

private:
    void colourSeries(const ChartLook &look) override;

    int m_gap;
};

} // namespace kelza::charts
