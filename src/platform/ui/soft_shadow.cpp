#include "platform/ui/soft_shadow.h"

#include "platform/ui/color_math.h"

#include <QPainter>

namespace kelza::ui {

void paintSoftShadow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color, int spread, int offset)
{
    if (spread < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Rings drawn from the outside in: each adds a little, so the shadow darkens towards the box.
    for (int i = spread; i > 0; --i) {
        const qreal fade = 1.0 - qreal(i) / (spread + 1);
        painter.setBrush(withAlpha(color, qRound(color.alpha() * fade * fade * 2 / spread)));
        painter.drawRoundedRect(box.adjusted(-i, -i + offset, i, i + offset), radius + i, radius + i);
    }
    painter.restore();
}

} // namespace kelza::ui
