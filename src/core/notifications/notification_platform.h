#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace kelza {

// What the application tells the desktop about itself when it starts showing notifications.
struct NotificationSettings
{
    QString applicationName;
    QString applicationIdentity; // under which the desktop groups the application's toasts
    QString activatorGuid;
};

// The desktop notification service refused a request or cannot be reached.
class NotificationError : public std::runtime_error
{
public:
    explicit NotificationError(const QString &message);
};

// A desktop's notification service. Title and body are plain text; a platform whose
// service interprets markup escapes them itself.
class NotificationPlatform
{
public:
    virtual ~NotificationPlatform() = default;

    virtual QCoro::Task<> initialize(NotificationSettings settings) = 0;
    // Shows one notification; showing an id again replaces the notification shown under it.
    virtual QCoro::Task<> show(qint64 id, QString title, QString body) = 0;
};

using NotificationPlatformFactory = std::function<std::unique_ptr<NotificationPlatform>()>;

// The freedesktop service on the session bus when there is one, else what `fallback`
// makes (the tray icon of a widget application), else a platform that reports every
// request as failed.
std::unique_ptr<NotificationPlatform> createNotificationPlatform(const NotificationPlatformFactory &fallback = {});

} // namespace kelza
