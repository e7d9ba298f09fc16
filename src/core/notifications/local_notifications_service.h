#pragma once

#include "core/notifications/notification_platform.h"
#include "platform/providers/provider.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace kelza {

// Shows desktop notifications (toasts) for new notifications and private messages.
// Used on the UI thread only. The run's service comes from
// localNotificationsServiceProvider. The platform service is reached (the session bus
// connected to) only when the service is initialised.
class LocalNotificationsService
{
public:
    static const QString applicationName;
    static const QString applicationIdentity;
    // Fixed once for the application; never changes between runs.
    static const QString activatorGuid;

    explicit LocalNotificationsService(NotificationPlatformFactory platform);

    // Initialises the platform service once. Its error reaches the caller; the service
    // counts as initialised all the same, so later show() calls still reach the platform.
    QCoro::Task<> initialize();

    // Shows a notification when the service is initialised; does nothing otherwise.
    // An error of the platform service reaches the caller.
    QCoro::Task<> show(qint64 id, QString title, QString body);

    bool isInitialized() const { return m_initialized; }

private:
    NotificationPlatformFactory m_makePlugin;
    std::unique_ptr<NotificationPlatform> m_plugin;
    bool m_initialized = false;
};

// The desktop notifications of the run, over the freedesktop service when there is a
// session bus (the application overrides it to add its fallback; tests with a platform
// of their own).
extern const Provider<std::shared_ptr<LocalNotificationsService>> localNotificationsServiceProvider;

} // namespace kelza
