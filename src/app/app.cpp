#include "app/app.h"

#include "features/auth/application/auth_providers.h"
#include "router/app_router.h"

#include "core/constants/app_theme.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/first_frame.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/theme_manager.h"

#include <QCloseEvent>

namespace kelza {

namespace {

void applyTheme(ui::ThemeManager &themes, Appearance appearance, ui::ThemeManager::Transition transition)
{
    themes.setTheme(appearance == Appearance::Dark ? AppTheme::darkTheme() : AppTheme::lightTheme(), transition);
}

} // namespace

App::App(ProviderContainer &container, AppearanceMonitor &appearance, QWidget *parent)
    : QMainWindow(parent)
    , m_container(container)
    , m_firstFrame(container.read(firstFrameProvider))
{
    m_firstFrame->hold();
    setWindowTitle(QStringLiteral("KELZA"));
    restoreWindowGeometry();
    const std::shared_ptr<ui::ThemeManager> themes = container.read(themeManagerProvider);
    applyTheme(*themes, appearance.appearance(), ui::ThemeManager::Transition::Immediate);
    connect(&appearance, &AppearanceMonitor::appearanceChanged, this,
            [themes](Appearance changed) { applyTheme(*themes, changed, ui::ThemeManager::Transition::Animated); });

    // Settled before the router first decides: with nothing stored, the sign-in page
    // is the first page built and painted.
    container.read(authNotifierProvider.notifier())->settleWhenNothingStored();
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { tellUnkeptSignIn(); });

    // The router lives in the container; the window only shows its view, and screens
    // navigate with it through routerProvider.
    useAppRouter(m_container);
    setCentralWidget(m_container.read(appRouterProvider)->view());
}

App::~App()
{
    // Nothing waits any longer for a frame that will not come.
    m_firstFrame->markShown();
}

void App::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_firstFrame->isShown())
        return;
    // After this paint pass and the frame's flush.
    QMetaObject::invokeMethod(m_firstFrame.get(), &FirstFrame::markShown, Qt::QueuedConnection);
}

void App::closeEvent(QCloseEvent *event)
{
    m_container.read(preferencesStoreProvider)->setValue(geometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    QMainWindow::closeEvent(event);
}

void App::restoreWindowGeometry()
{
    const std::optional<QString> saved = m_container.read(preferencesStoreProvider)->value(geometryKey);
    if (!saved || !restoreGeometry(QByteArray::fromBase64(saved->toLatin1())))
        resize(initialSize);
}

void App::tellUnkeptSignIn()
{
    if (const std::optional<QString> notice =
            m_container.read(authNotifierProvider.notifier())->takeUnkeptSignInNotice())
        ui::showSnack(this, *notice);
}

} // namespace kelza
