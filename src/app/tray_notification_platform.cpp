/*
 * Shows notifications through one tray icon, created by initialize() and owned by this object.
 * Without a system tray initialize() fails and m_tray stays null, so a later show() fails with the
 * same error.
 */
#include "app/tray_notification_platform.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

namespace kelza {

// Both are defined here, where QSystemTrayIcon is a complete type, as the unique_ptr must be able
// to delete it.
TrayNotificationPlatform::TrayNotificationPlatform() = default;
TrayNotificationPlatform::~TrayNotificationPlatform() = default;

QCoro::Task<> TrayNotificationPlatform::initialize(NotificationSettings settings)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        throw NotificationError(QStringLiteral("no system tray"));
    // A tray icon needs a picture to be shown at all.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    m_tray = std::make_unique<QSystemTrayIcon>(icon);
    m_tray->setToolTip(settings.applicationName);
    m_tray->show();
    co_return;
}

// The id is not used: two calls with the same id send two messages.
QCoro::Task<> TrayNotificationPlatform::show(qint64, QString title, QString body)
{
    if (!m_tray)
        throw NotificationError(QStringLiteral("no system tray"));
    // Balloon messages show plain text.
    m_tray->showMessage(title, body, QSystemTrayIcon::NoIcon);
    co_return;
}

} // namespace kelza
