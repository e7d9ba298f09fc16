/*
 * Fills the whole widget with one colour, resolved anew at each paint instead of being fixed at
 * construction.
 */
#include "features/calendar/presentation/widgets/color_mark.h"

#include <QPainter>

#include <utility>

namespace kelza::calendar {

ColorMark::ColorMark(ui::ColorRole color, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
{ }

void ColorMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color.resolve());
    // Half the shorter side: 10 by 10 gives 5, a circle; 4 by 30 gives 2, a stripe with round
    // ends.
    const qreal radius = qMin(width(), height()) / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace kelza::calendar
