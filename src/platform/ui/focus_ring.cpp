#include "platform/ui/focus_ring.h"

#include "platform/ui/button.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/theme_manager.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace kelza::ui {

bool showsKeyboardFocus(const QWidget &widget)
{
    // The window's flag stays once Tab was pressed in it: a focus taken by a click since shows no
    // ring.
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange) &&
        focusLastCameFromKeyboard();
}

bool focusFromKeyboard(const QWidget &widget)
{
    if (const auto *button = qobject_cast<const Button *>(&widget))
        return button->showsFocusRing();
    return showsKeyboardFocus(widget);
}

bool isEnterKey(const QKeyEvent &event)
{
    return !event.isAutoRepeat() && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
        (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isPressKey(const QKeyEvent &event)
{
    return isEnterKey(event) ||
        (!event.isAutoRepeat() && event.key() == Qt::Key_Space && event.modifiers() == Qt::NoModifier);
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
