#include "platform/ui/focus_ring.h"

#include "platform/ui/theme_manager.h"

#include <QPainter>
#include <QWidget>

namespace kelza::ui {

bool showsKeyboardFocus(const QWidget &widget)
{
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter &painter, const QRectF &box, qreal radius)
{
    constexpr qreal width = 2;
    const QRectF ring = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(currentTheme().textTheme.bodyLarge.color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, radius, radius);
    painter.restore();
}

} // namespace kelza::ui
