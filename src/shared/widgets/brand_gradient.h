#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QRectF>

class QPainter;
class QWidget;

namespace kelza {

// The brand gradient of page headers, covers and the sign-in page: from the top-left to
// the bottom-right corner of `rect`, in the theme's brand colours (deep navy, navy, then
// pitch green).
QLinearGradient brandGradient(const QRectF &rect);
// Fills the whole of `widget` with the brand gradient in a rounded rectangle (a hero card).
void paintBrandCard(QWidget *widget, qreal radius);

// The brand gradient over the whole of a page, exactly as filling brandGradient() paints it
// but filled in runs of one colour, and kept for the next paint while the page's size and
// the theme's brand colours stay the same.
class BrandBackdrop
{
public:
    void paint(QPainter &painter, const QWidget *page);

private:
    QImage m_image;
    QGradientStops m_stops;
};

} // namespace kelza
