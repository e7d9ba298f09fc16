#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelza::ui {

// A soft shadow under a rounded box, `spread` pixels wide, fading outwards from `color`
// and dropped `offset` pixels down. Paint it before the box.
void paintSoftShadow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color, int spread,
                     int offset = 4);

} // namespace kelza::ui
