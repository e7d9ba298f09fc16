#include "core/notifications/dbus_notification_platform.h"

#include <QCoro/QCoroSignal>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

namespace kelza {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

constexpr int daemonDefaultTimeout = -1;

QDBusMessage methodCall(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interface, method);
    message.setArguments(arguments);
    return message;
}

void throwOnError(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw NotificationError(reply.errorName() + QLatin1String(": ") + reply.errorMessage());
}

// The daemon's answer to a call, awaited without blocking the event loop.
QCoro::Task<QDBusMessage> answerTo(QDBusConnection bus, QDBusMessage call)
{
    QDBusPendingCallWatcher watcher(bus.asyncCall(call));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

} // namespace

DBusNotificationPlatform::DBusNotificationPlatform(QDBusConnection bus)
    : m_bus(std::move(bus))
{ }

QCoro::Task<> DBusNotificationPlatform::initialize(NotificationSettings settings)
{
    m_settings = std::move(settings);
    const QDBusMessage reply = co_await answerTo(m_bus, methodCall(QStringLiteral("GetServerInformation")));
    throwOnError(reply);
}

QCoro::Task<> DBusNotificationPlatform::show(qint64 id, QString title, QString body)
{
    // The body may carry markup for the daemon, so text is escaped; the summary is
    // plain text for every daemon and goes as it is.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_settings.applicationIdentity}};
    const QVariantList arguments{m_settings.applicationName,
                                 m_daemonIds.value(id, 0u),
                                 QString(), // no icon
                                 title,
                                 body.toHtmlEscaped(),
                                 QStringList(), // no actions: a click does nothing
                                 hints,
                                 daemonDefaultTimeout};
    const QDBusMessage reply = co_await answerTo(m_bus, methodCall(QStringLiteral("Notify"), arguments));
    throwOnError(reply);
    if (!reply.arguments().isEmpty())
        m_daemonIds.insert(id, reply.arguments().constFirst().toUInt());
}

} // namespace kelza
