#pragma once

#include "core/notifications/notification_platform.h"

#include <QDBusConnection>
#include <QHash>

namespace kelza {

// org.freedesktop.Notifications on a D-Bus connection (normally the session bus).
class DBusNotificationPlatform final : public NotificationPlatform
{
public:
    explicit DBusNotificationPlatform(QDBusConnection bus);

    // Asks the daemon who it is: fails when no notification daemon answers.
    QCoro::Task<> initialize(NotificationSettings settings) override;
    QCoro::Task<> show(qint64 id, QString title, QString body) override;

private:
    QDBusConnection m_bus;
    NotificationSettings m_settings;
    QHash<qint64, uint> m_daemonIds; // our id -> the daemon's id of the notification shown for it
};

} // namespace kelza
