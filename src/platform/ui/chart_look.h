#pragma once

#include "platform/charts/chart_module.h"
#include "platform/ui/theme_data.h"

#include <QList>

#include <functional>

class QWidget;

namespace kelza::ui {

// The look of a chart in a theme: its axis labels in the small body text at 10 pixels,
// the divider's colour for the grid, the card's colour behind it, bold texts in the colour
// written on the primary colour on a ring's sections, and `series` for its sets.
charts::ChartLook chartLook(const ThemeData &theme, QList<QColor> series);

// A chart's look in a theme.
using ChartLookOf = std::function<charts::ChartLook(const ThemeData &theme)>;

// Gives the chart its look in the current theme, and again after every theme change; returns
// its widget.
QWidget *followTheme(charts::Chart *chart, ChartLookOf look);

} // namespace kelza::ui
