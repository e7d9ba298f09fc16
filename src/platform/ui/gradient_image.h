#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QSize>

namespace kelza::ui {

// An image of `size` filled with `gradient` (logical coordinates, pad spread), pixel for pixel
// what QPainter::fillRect paints into an image of that size, made much faster: the raster
// engine looks every pixel up in its colour table, while neighbouring pixels mostly share a
// colour, so each row is filled in runs of one colour. Opaque gradients give an RGB32 image
// (drawn by copying rows); others a premultiplied one.
QImage linearGradientImage(const QLinearGradient &gradient, QSize size);

} // namespace kelza::ui
