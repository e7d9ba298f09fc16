#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

class QWidget;

// The charts are drawn by a library of their own (kelza_charts), loaded the first time a
// screen shows one, so that the chart libraries never weigh on the client's start-up. The
// library depends on Qt alone: it is given plain figures, texts and colours, and gives back
// widgets. It exports one function, named kMakerSymbol, that gives its ChartMaker.
namespace kelza::charts {

// The horizontal lines across the plot at every mark of the value axis.
enum class GridLines {
    None,
    Solid,
    // 4 pixels drawn, 4 left out.
    Dashed,
};

// A value axis from 0 to `maxY`, a mark every `step`; its labels, when `labelled`, stand in
// `labelSpace` pixels left of the plot.
struct ValueAxis
{
    qint64 maxY = 2;
    qint64 step = 1;
    int labelSpace = 0;
    bool labelled = true;
    GridLines grid = GridLines::Solid;
};

// Bars in groups, one group per category and one bar of each set in every group; or, when
// `stacked`, one bar per category with the sets piled in order.
struct BarChartData
{
    QStringList categories;
    // One list per set, one value per category.
    QList<QList<qreal>> sets;
    // The text shown while the pointer rests on a bar, one list per set and one text per
    // category; none when empty.
    QList<QStringList> tips;
    bool stacked = false;
    ValueAxis axis;
    // The width, in pixels, the bars of a group keep whatever the chart's width.
    int groupWidth = 0;
    int height = 0;
};

// A curved line over a filled area through one value per position 0, 1, ...
struct LineChartData
{
    QList<qreal> values;
    // The bottom labels and the positions they stand at.
    QList<std::pair<QString, qreal>> labels;
    ValueAxis axis;
    int height = 0;
};

// A ring of sections in a square `box` pixels across, its hole `hole` pixels in radius.
struct RingChartData
{
    QList<qreal> sections;
    // The text written on each section, half-way across the ring; none when empty.
    QStringList labels;
    int box = 0;
    qreal hole = 0;
    qreal thickness = 0;
    // The gap drawn between two sections.
    int gap = 0;
};

// The colours and the axis font of a chart, from the theme; given again at every theme
// change.
struct ChartLook
{
    QFont axisFont;
    QColor axisText;
    QColor gridLines;
    // The colour of each set, of the line or of each section, in order.
    QList<QColor> series;
    // Bars of the set at the same place filled with a gradient from their top left to their
    // bottom right through these colours, where a set has two or more.
    QList<QList<QColor>> gradients;
    // The alpha (0..255) of the area under a line.
    int areaAlpha = 30;
    // The texts written on a ring's sections.
    QColor sectionText;
    QFont sectionFont;
    // What the chart stands on: the gaps between a ring's sections show it.
    QColor background;
};

// A chart shown in a widget; it goes with its widget.
class Chart
{
public:
    virtual ~Chart() = default;
    virtual QWidget *widget() = 0;
    virtual void setLook(const ChartLook &look) = 0;
};

// Makes the charts, each one a child of `parent`.
class ChartMaker
{
public:
    virtual ~ChartMaker() = default;
    virtual Chart *bars(const BarChartData &data, QWidget *parent) = 0;
    virtual Chart *line(const LineChartData &data, QWidget *parent) = 0;
    virtual Chart *ring(const RingChartData &data, QWidget *parent) = 0;
};

using MakerFunction = ChartMaker *(*)();
inline constexpr char kMakerSymbol[] = "kelzaChartMaker";
inline constexpr char kLibraryName[] = "kelza_charts";

} // namespace kelza::charts
