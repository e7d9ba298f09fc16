#pragma once

#include <QColor>
#include <QList>

namespace kelza::ui {

// The colour of the series at `index` of a chart that may have more series than `palette` has
// colours: the palette's own colours first; past them, of the hues at the saturation and value
// of the palette colour whose place it takes (index modulo the palette's size), the one that
// looks the most unlike every colour given before it, so that no two series look alike. None
// for an empty palette.
QColor seriesColour(const QList<QColor> &palette, qsizetype index);

} // namespace kelza::ui
