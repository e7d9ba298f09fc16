#pragma once

#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;

namespace kelza {

class Sleeper;

// The "still shown" pattern: the widget runs its load through a ScreenAction, and the
// load's coroutine keeps a QPointer to the widget and checks it after every co_await
// before touching any member.
class StillShownWidget final : public QWidget
{
public:
    explicit StillShownWidget(Sleeper &sleeper, QWidget *parent = nullptr);

    // Starts loading; `failWith` makes the load throw it after its wait.
    void load(QString failWith = {});

    QString text() const;
    bool isBusy() const { return m_busy; }
    QString errorText() const { return m_error; }

private:
    QCoro::Task<> loadTask(QString failWith);

    Sleeper &m_sleeper;
    QLabel *m_label;
    bool m_busy = false;
    QString m_error;
    ui::ScreenAction m_load;
};

} // namespace kelza
