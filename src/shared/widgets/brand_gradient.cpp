#include "shared/widgets/brand_gradient.h"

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

} // namespace kelza
