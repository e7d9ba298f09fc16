#include "features/calendar/presentation/widgets/color_mark.h"

#include <QPainter>

namespace kelza::calendar {

ColorMark::ColorMark(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{ }

void ColorMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const qreal radius = qMin(width(), height()) / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace kelza::calendar
