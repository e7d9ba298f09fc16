#pragma once

#include "platform/ui/gradient_image.h"

#include <QImage>
#include <QLinearGradient>
#include <QRectF>

#include <optional>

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
// but filled in runs of one colour, a band of rows at a time through one small image (an
// image of the whole page would cost the system a fresh page of memory every 4 KiB).
class BrandBackdrop
{
public:
    // Paints the rows of `page` that `exposed` covers.
    void paint(QPainter &painter, const QWidget *page, const QRect &exposed);

private:
    std::optional<ui::LinearGradientRows> m_rows;
    QSize m_pixels;
    QGradientStops m_stops;
    QImage m_band;
};

} // namespace kelza
