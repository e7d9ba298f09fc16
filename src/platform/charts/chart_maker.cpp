#include "platform/charts/chart_module.h"
#include "platform/charts/plots.h"

namespace kelza::charts {

namespace {

class PlotMaker : public ChartMaker
{
public:
    Chart *bars(const BarChartData &data, QWidget *parent) override { return new BarPlot(data, parent); }
    Chart *line(const LineChartData &data, QWidget *parent) override { return new LinePlot(data, parent); }
    Chart *ring(const RingChartData &data, QWidget *parent) override { return new RingPlot(data, parent); }
};

} // namespace

} // namespace kelza::charts

extern "C" Q_DECL_EXPORT kelza::charts::ChartMaker *kelzaChartMaker()
{
    static kelza::charts::PlotMaker maker;
    return &maker;
}
