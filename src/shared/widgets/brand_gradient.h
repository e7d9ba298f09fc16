#pragma once

#include <QLinearGradient>
#include <QRectF>

class QWidget;

namespace kelza {

// The brand gradient of page headers, covers and the sign-in page: from the top-left to
// the bottom-right corner of `rect`, in the theme's brand colours (deep navy, navy, then
// pitch green).
QLinearGradient brandGradient(const QRectF &rect);
// Fills the whole of `widget` with the brand gradient in a rounded rectangle (a hero card).
void paintBrandCard(QWidget *widget, qreal radius);

} // namespace kelza
