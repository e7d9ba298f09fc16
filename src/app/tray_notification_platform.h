#pragma once

#include "core/notifications/notification_platform.h"

#include <memory>

class QSystemTrayIcon;

namespace kelza {

// Notifications as balloon messages of a system tray icon, where the desktop has no
// freedesktop notification service (no session bus).
class TrayNotificationPlatform final : public NotificationPlatform
{
public:
    TrayNotificationPlatform();
    ~TrayNotificationPlatform() override;

    QCoro::Task<> initialize(NotificationSettings settings) override;
    QCoro::Task<> show(qint64 id, QString title, QString body) override;

private:
    std::unique_ptr<QSystemTrayIcon> m_tray;
};

} // namespace kelza
