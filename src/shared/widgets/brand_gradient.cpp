#include "shared/widgets/brand_gradient.h"

#include "platform/ui/gradient_image.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>
#include <QWidget>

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

void BrandBackdrop::paint(QPainter &painter, const QWidget *page)
{
    const qreal ratio = page->devicePixelRatioF();
    const QSize pixels = (QSizeF(page->size()) * ratio).toSize();
    const QLinearGradient gradient = brandGradient(QRectF(QPointF(0, 0), pixels));
    if (m_image.size() != pixels || m_stops != gradient.stops()) {
        m_image = ui::linearGradientImage(gradient, pixels);
        m_image.setDevicePixelRatio(ratio);
        m_stops = gradient.stops();
    }
    painter.drawImage(QPointF(0, 0), m_image);
}

} // namespace kelza
