/*
 * Paints the theme's brand gradient in two ways: a card is filled in one go, while a page is
 * rendered sixteen rows at a time into an image kept between paints. Both start from
 * brandGradient, which reads the current theme at each call.
 */
#include "shared/widgets/brand_gradient.h"

#include "platform/ui/theme_manager.h"

#include <QPainter>
#include <QWidget>
#include <QtMath>

namespace kelza {

QLinearGradient brandGradient(const QRectF &rect)
{
    const ui::BrandColors &brand = ui::currentTheme().brand;
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0.0, brand.gradientStart);
    gradient.setColorAt(0.5, brand.gradientMiddle);
    gradient.setColorAt(1.0, brand.gradientEnd);
    return gradient;
}

void paintBrandCard(QWidget *widget, qreal radius)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box(widget->rect());
    painter.setBrush(brandGradient(box));
    painter.drawRoundedRect(box, radius, radius);
}

void BrandBackdrop::paint(QPainter &painter, const QWidget *page, const QRect &exposed)
{
    constexpr int bandRows = 16;
    const qreal ratio = page->devicePixelRatioF();
    const QSize pixels = (QSizeF(page->size()) * ratio).toSize();
    const QLinearGradient gradient = brandGradient(QRectF(QPointF(0, 0), pixels));
    // Compared in device pixels and colour stops, so a resize or new theme colours rebuild the
    // rows and the band; other repaints reuse them.
    if (!m_rows || m_pixels != pixels || m_stops != gradient.stops()) {
        m_rows.emplace(gradient);
        m_pixels = pixels;
        m_stops = gradient.stops();
        m_band = QImage(pixels.width(), bandRows, m_rows->format());
        m_band.setDevicePixelRatio(ratio);
    }
    // Rounded outwards so that a fractional ratio leaves no edge unpainted: at 1.5, y = 10 and a
    // height of 5 give the rows 15 to 22.
    const int end = qMin(pixels.height(), qCeil((exposed.y() + exposed.height()) * ratio));
    for (int row = qMax(0, qFloor(exposed.y() * ratio)); row < end; row += bandRows) {
        m_rows->fill(m_band, row);
        painter.drawImage(QPointF(0, row / ratio), m_band, QRectF(0, 0, pixels.width(), qMin(bandRows, end - row)));
    }
}

} // namespace kelza
