#include "platform/ui/pressable_button.h"

#include "platform/ui/focus_ring.h"
#include "platform/ui/keyboard_focus.h"

#include <QKeyEvent>

namespace kelza::ui {

PressableButton::PressableButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    watchKeyboardFocus();
}

void PressableButton::keyPressEvent(QKeyEvent *event)
{
    if (isEnterKey(*event)) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace kelza::ui
