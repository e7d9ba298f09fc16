#include "app/startup.h"

#include "app/tray_notification_platform.h"
#include "core/notifications/local_notifications_service.h"
#include "platform/system/fonts.h"

#include <QGuiApplication>
#include <QLocale>

namespace kelza::startup {

void prepareToolkit()
{
    QGuiApplication::setApplicationName(LocalNotificationsService::applicationName);
    QGuiApplication::setDesktopFileName(LocalNotificationsService::applicationIdentity);
    // The application's texts are French literals and its dates are formatted with the
    // French data explicitly; the toolkit's own texts and formats stay American English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A missing family falls back to the system's sans-serif.
    fonts::registerApplicationFonts();
    setFallbackNotificationPlatform([] { return std::make_unique<TrayNotificationPlatform>(); });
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

} // namespace kelza::startup
