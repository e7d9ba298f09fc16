#pragma once

#include "features/teams/presentation/dashboard/charts/plot_view.h"

namespace kelza::charts {

// Bars in groups under a category axis; the bars of a group keep their width in pixels.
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

// A ring, its sections apart by gaps of the background's colour.
class RingPlot : public PlotView
{
public:
    RingPlot(const RingChartData &data, QWidget *parent);

private:
    void colourSeries(const ChartLook &look) override;

    int m_gap;
};

} // namespace kelza::charts
