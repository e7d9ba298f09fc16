#include "platform/ui/press_and_hold.h"

#include "platform/async/detached_task.h"
#include "platform/system/sleeper.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

namespace kelza::ui {

PressAndHold::PressAndHold(QWidget *target, std::shared_ptr<Sleeper> sleeper, std::function<void()> action)
    : QObject(target)
    , m_sleeper(std::move(sleeper))
    , m_action(std::move(action))
{
    target->installEventFilter(this);
}

bool PressAndHold::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            break;
        m_pressed = true;
        m_pressedAt = press->position().toPoint();
        startDetached(hold(this, m_sleeper, ++m_press), "press and hold");
        break;
    }
    case QEvent::MouseMove:
        if (m_pressed &&
            (static_cast<QMouseEvent *>(event)->position().toPoint() - m_pressedAt).manhattanLength() >
                QApplication::startDragDistance())
            m_pressed = false;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::Hide:
        m_pressed = false;
        break;
    case QEvent::ContextMenu: {
        // A right click, or the menu key on the focused widget.
        const std::function<void()> action = m_action;
        action();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> PressAndHold::hold(QPointer<PressAndHold> self, std::shared_ptr<Sleeper> sleeper, quint64 press)
{
    co_await sleeper->sleepWhileAlive(kHoldDelay, self);
    if (!self || !self->m_pressed || self->m_press != press)
        co_return;
    self->m_pressed = false;
    // The action may destroy the widget, and this with it: it runs from a copy.
    const std::function<void()> action = self->m_action;
    action();
}

} // namespace kelza::ui
