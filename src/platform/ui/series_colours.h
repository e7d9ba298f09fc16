#pragma once

#include <QColor>
#include <QList>

namespace kelza::ui {

// The colour of the series at `index` of a chart that may have more series than `palette` has
// colours: the palette's own colours first; past them, a hue as far as can be from every hue
// given before it, at the saturation and value of the palette colour whose place it takes
// (index modulo the palette's size), so that no two series share a colour. None for an empty
// palette.
QColor seriesColour(const QList<QColor> &palette, qsizetype index);

} // namespace kelza::ui
