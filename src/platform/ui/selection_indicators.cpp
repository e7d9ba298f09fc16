#include "platform/ui/selection_indicators.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>
#include <QPainterPath>

namespace kelza::ui {

namespace {

constexpr int kDisabledAlpha = 97;
constexpr qreal kRadioDotSize = 10;

QColor unselectedColor(const ColorScheme &s, bool enabled)
{
    return enabled ? s.onSurfaceVariant : withAlpha(s.onSurfaceVariant, kDisabledAlpha);
}

QColor selectedColor(const ColorScheme &s, bool enabled)
{
    return enabled ? s.primary : withAlpha(s.onSurface, kDisabledAlpha);
}

} // namespace

void paintCheckIndicator(QPainter &painter, const QRectF &box, Qt::CheckState state, bool enabled)
{
    const ColorScheme &s = currentTheme().colorScheme;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (state != Qt::Unchecked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(selectedColor(s, enabled));
        painter.drawRoundedRect(box, 2, 2);
        QPen mark(s.onPrimary, 2);
        mark.setCapStyle(Qt::RoundCap);
        mark.setJoinStyle(Qt::RoundJoin);
        painter.setPen(mark);
        if (state == Qt::PartiallyChecked) {
            painter.drawLine(QPointF(box.left() + 4, box.center().y()), QPointF(box.right() - 4, box.center().y()));
        } else {
            QPainterPath tick;
            tick.moveTo(box.left() + 4, box.center().y());
            tick.lineTo(box.left() + 7.5, box.bottom() - 5);
            tick.lineTo(box.right() - 4, box.top() + 5);
            painter.drawPath(tick);
        }
    } else {
        painter.setPen(QPen(unselectedColor(s, enabled), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
    painter.restore();
}

void paintRadioIndicator(QPainter &painter, const QRectF &box, bool checked, bool enabled)
{
    const ColorScheme &s = currentTheme().colorScheme;
    const QColor color = checked ? selectedColor(s, enabled) : unselectedColor(s, enabled);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box);
    if (checked) {
        QRectF dot(0, 0, kRadioDotSize, kRadioDotSize);
        dot.moveCenter(box.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(dot);
    }
    painter.restore();
}

} // namespace kelza::ui
