#pragma once

#include "platform/system/appearance_monitor.h"

#include <QMainWindow>

namespace kelza {

class ProviderContainer;

// The root view: the application's window, titled "KELZA". Its theme follows the
// system appearance: the matching theme from the first frame, then a switch in place
// whenever the system changes appearance.
class App : public QMainWindow
{
    Q_OBJECT

public:
    App(ProviderContainer &container, AppearanceMonitor &appearance, QWidget *parent = nullptr);

private:
    ProviderContainer &m_container;
};

} // namespace kelza
