#pragma once

#include <QColor>

namespace kelza::ui {

// `color` with the given alpha (0..255).
QColor withAlpha(QColor color, int alpha);

// `overlay` composed over `base` (source-over); the result keeps the alpha of `base`.
QColor blend(const QColor &base, const QColor &overlay);

// The relative luminance of an opaque colour (0 black … 1 white), as the web's contrast rules define it.
qreal relativeLuminance(const QColor &color);

// The contrast ratio of two opaque colours, from 1 (same) to 21 (black on white).
qreal contrastRatio(const QColor &a, const QColor &b);

// `color`, or the nearest mix of it towards `fallback` that reaches `minRatio` against
// `background`: a status colour kept as close as readability allows.
QColor readableOn(const QColor &color, const QColor &background, const QColor &fallback, qreal minRatio = 4.5);

} // namespace kelza::ui
