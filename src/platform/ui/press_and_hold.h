#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace kelza {
class Sleeper;
}

namespace kelza::ui {

// Runs an action when a widget is pressed and held: the left button kept down on it for
// kHoldDelay without a drag, a right click, or the menu key while it has the focus (make the
// widget focusable for that). The hold is waited through the sleeper (virtual time in tests).
// Lives as long as the widget.
class PressAndHold : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kHoldDelay{500};

    PressAndHold(QWidget *target, std::shared_ptr<Sleeper> sleeper, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QCoro::Task<> hold(QPointer<PressAndHold> self, std::shared_ptr<Sleeper> sleeper, quint64 press);

    std::shared_ptr<Sleeper> m_sleeper;
    std::function<void()> m_action;
    // Counts the presses; a hold acts only while its press is the one under way.
    quint64 m_press = 0;
    bool m_pressed = false;
    QPoint m_pressedAt;
};

} // namespace kelza::ui
