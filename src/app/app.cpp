#include "app/app.h"

#include "router/app_router.h"

#include "core/constants/app_theme.h"
#include "platform/ui/theme_manager.h"

namespace kelza {

namespace {

constexpr QSize initialSize{1280, 800};

void applyTheme(Appearance appearance, ui::ThemeManager::Transition transition)
{
    ui::ThemeManager::instance().setTheme(
        appearance == Appearance::Dark ? AppTheme::darkTheme() : AppTheme::lightTheme(), transition);
}

} // namespace

App::App(ProviderContainer &container, AppearanceMonitor &appearance, QWidget *parent)
    : QMainWindow(parent)
    , m_container(container)
{
    setWindowTitle(QStringLiteral("KELZA"));
    resize(initialSize);
    applyTheme(appearance.appearance(), ui::ThemeManager::Transition::Immediate);
    connect(&appearance, &AppearanceMonitor::appearanceChanged, this,
            [](Appearance changed) { applyTheme(changed, ui::ThemeManager::Transition::Animated); });

    // The router lives in the container; the window only shows its view.
    setCentralWidget(m_container.read(appRouterProvider)->view());
}

} // namespace kelza
