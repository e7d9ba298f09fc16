#include "app/startup.h"

#include "app/app.h"
#include "app/feature_links.h"
#include "app/sync_resources.h"
#include "app/tray_notification_platform.h"
#include "core/notifications/local_notifications_service.h"
#include "platform/async/detached_task.h"
#include "platform/providers/provider_container.h"
#include "platform/system/appearance_monitor.h"
#include "platform/system/first_frame.h"
#include "platform/system/fonts.h"
#include "platform/system/toolkit_translations.h"
#include "platform/ui/bundled_png.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QPixmap>

namespace kelza::startup {

namespace {

// The emblem read as the PNG it is: an icon made from the file name would first ask
// every image plugin whether it can read it, loading each plugin and its libraries.
QIcon windowIcon()
{
    return QIcon(
        QPixmap::fromImage(ui::readBundledPng(QStringLiteral(":/assets/branding/logo_emblem_transparent.png"))));
}

// The desktop notifications, once the first frame is shown: reaching the desktop's service
// (a session bus may be slow to answer, or lack the service) never delays it.
QCoro::Task<> initializeNotificationsWhenShown(std::shared_ptr<FirstFrame> firstFrame,
                                               std::shared_ptr<LocalNotificationsService> service)
{
    co_await firstFrame->waitUntilShown();
    co_await initializeNotifications(*service);
}

} // namespace

void prepareToolkit()
{
    QGuiApplication::setApplicationName(LocalNotificationsService::applicationName);
    QGuiApplication::setDesktopFileName(LocalNotificationsService::applicationIdentity);
    QGuiApplication::setWindowIcon(windowIcon());
    // The application's texts are French literals and its dates are formatted with the French
    // data explicitly; the toolkit's own texts (its dialogs' buttons, the file dialog) and
    // formats (the calendar's names) are French too, where its translations are installed.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (QCoreApplication *application = QCoreApplication::instance())
        installToolkitTranslations(*application);
    // A missing family falls back to the system's sans-serif.
    fonts::registerApplicationFonts();
}

void provideApplicationServices(ProviderContainer &container)
{
    container.overrideWith(localNotificationsServiceProvider, [](Ref &) {
        return std::make_shared<LocalNotificationsService>(
            [] { return createNotificationPlatform([] { return std::make_unique<TrayNotificationPlatform>(); }); });
    });
}

QCoro::Task<bool> initializeNotifications(LocalNotificationsService &service)
{
    try {
        co_await service.initialize();
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}

int run(QApplication &application)
{
    // 0. The system's appearance, asked on a thread of its own meanwhile; read before the
    //    theme replaces the palette.
    const auto appearance = createSystemAppearanceMonitor();

    // 1. The toolkit, so that platform services can be called before the first frame.
    prepareToolkit();

    // 2. Date-formatting data: Qt carries every locale's data (French included), nothing to load.

    // 3. The application's services inside one provider container, which lives for the
    //    whole run.
    ProviderContainer container;
    provideApplicationServices(container);
    provideDeclaredSyncResources(container);
    provideFeatureLinks(container);

    // 4. The root window, in the system's appearance.
    App root(container, *appearance);
    root.show();

    // 5. Desktop notifications, after the first frame; without them the application still runs.
    startDetached(initializeNotificationsWhenShown(container.read(firstFrameProvider),
                                                   container.read(localNotificationsServiceProvider)),
                  "initialise the desktop notifications");
    return application.exec();
}

} // namespace kelza::startup
