#include "core/notifications/notification_platform.h"

#include "core/notifications/dbus_notification_platform.h"

#include <QDBusConnection>

namespace kelza {

namespace {

// Stands in where the desktop offers no notification service at all.
class UnavailableNotificationPlatform final : public NotificationPlatform
{
public:
    QCoro::Task<> initialize(NotificationSettings) override
    {
        throw unavailable();
        co_return;
    }
    QCoro::Task<> show(qint64, QString, QString) override
    {
        throw unavailable();
        co_return;
    }

private:
    static NotificationError unavailable()
    {
        return NotificationError(QStringLiteral("no desktop notification service"));
    }
};

} // namespace

NotificationError::NotificationError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

std::unique_ptr<NotificationPlatform> createNotificationPlatform(const NotificationPlatformFactory &fallback)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        return std::make_unique<DBusNotificationPlatform>(bus);
    if (fallback)
        return fallback();
    return std::make_unique<UnavailableNotificationPlatform>();
}

} // namespace kelza
