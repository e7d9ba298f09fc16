#pragma once

#include "features/auth/application/auth_state.h"
#include "platform/providers/provider_subscription.h"
#include "platform/system/appearance_monitor.h"

#include <QMainWindow>

#include <memory>

namespace kelza {

class FirstFrame;
class ProviderContainer;

// The root view: the application's window, titled "KELZA". Its theme follows the
// system appearance: the matching theme from the first frame, then a switch in place
// whenever the system changes appearance. Its size and place are kept from one run to
// the next. When the sign-in state is known without asking the server (nothing
// stored), the first page is chosen before the first frame; what the first frame does not
// need waits for it (firstFrameProvider).
class App : public QMainWindow
{
    Q_OBJECT

public:
    static inline const QString geometryKey = QStringLiteral("window_geometry");
    static constexpr QSize initialSize{1280, 800};

    App(ProviderContainer &container, AppearanceMonitor &appearance, QWidget *parent = nullptr);
    ~App() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void restoreWindowGeometry();
    void tellUnkeptSignIn();

    ProviderContainer &m_container;
    std::shared_ptr<FirstFrame> m_firstFrame;
    ProviderSubscription<AuthStatePtr> m_auth;
};

} // namespace kelza
