#pragma once

#include "platform/system/appearance_monitor.h"

#include <QMainWindow>

namespace kelza {

// The root view: the application's window, titled "KELZA". Its theme follows the
// system appearance: the matching theme from the first frame, then a switch in place
// whenever the system changes appearance.
class App : public QMainWindow {
    Q_OBJECT

public:
    explicit App(AppearanceMonitor &appearance, QWidget *parent = nullptr);
};

}  // namespace kelza
