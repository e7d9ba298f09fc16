#include "core/notifications/local_notifications_service.h"

namespace kelza {

const QString LocalNotificationsService::applicationName = QStringLiteral("KELZA");
const QString LocalNotificationsService::applicationIdentity = QStringLiteral("Var.Ozavovir.Aruduzaz");
const QString LocalNotificationsService::activatorGuid = QStringLiteral("0934dea0-ef09-4ae1-a2b1-78ed429eafbd");

LocalNotificationsService::LocalNotificationsService(NotificationPlatformFactory platform)
    : m_makePlugin(std::move(platform))
{ }

QCoro::Task<> LocalNotificationsService::initialize()
{
    if (m_initialized)
        co_return;
    // Set before the first wait: a second call made meanwhile returns at once.
    m_initialized = true;
    m_plugin = m_makePlugin();
    // Named: GCC 12 destroys twice an aggregate temporary of a full-expression holding co_await.
    NotificationSettings settings{applicationName, applicationIdentity, activatorGuid};
    co_await m_plugin->initialize(std::move(settings));
}

QCoro::Task<> LocalNotificationsService::show(qint64 id, QString title, QString body)
{
    if (!m_initialized)
        co_return;
    co_await m_plugin->show(id, std::move(title), std::move(body));
}

const Provider<std::shared_ptr<LocalNotificationsService>> localNotificationsServiceProvider{
    [](Ref &) { return std::make_shared<LocalNotificationsService>([] { return createNotificationPlatform(); }); }};

} // namespace kelza
