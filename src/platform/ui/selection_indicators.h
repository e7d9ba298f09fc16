#pragma once

#include <QRectF>

class QPainter;

namespace kelza::ui {

// The side of a check box's or radio button's indicator.
inline constexpr int kSelectionIndicatorSize = 18;

// A check box's square in `box`, in the current theme: filled with a tick (or a dash, partly
// checked) when checked, an outline otherwise.
void paintCheckIndicator(QPainter &painter, const QRectF &box, Qt::CheckState state, bool enabled);
// A radio button's ring in `box`, with a dot when checked.
void paintRadioIndicator(QPainter &painter, const QRectF &box, bool checked, bool enabled);

} // namespace kelza::ui
