#pragma once

#include <QColor>

namespace kelza::ui {

// `color` with the given alpha (0..255).
QColor withAlpha(QColor color, int alpha);

// `overlay` composed over `base` (source-over); the result keeps the alpha of `base`.
QColor blend(const QColor &base, const QColor &overlay);

} // namespace kelza::ui
