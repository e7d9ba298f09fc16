#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>

namespace kelza::devserver {

// The signed-in user's own account: the settings (privacy, data sharing, notification
// channels and types), the profile edit and the avatar upload.
//
// The settings refuse the SMS channel to an account without a telephone number (the
// client's refused-save path). The profile takes the fourteen profile keys only; the
// e-mail, the telephone and the avatar change through their own endpoints.
class AccountApi
{
public:
    static inline const QString settingsTable = QStringLiteral("settings");
    static constexpr qint64 maxAvatarBytes = 5 * 1024 * 1024;

    AccountApi(ServerContext &context, QString mediaRoot = {})
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
    { }

    void registerRoutes(Router &router);

    // The ten settings of a user, defaults filled in, in their fixed order.
    QJsonObject settingsOf(qint64 userId) const;

private:
    HttpResponse updateSettings(const ApiCall &call);
    HttpResponse updateProfile(const ApiCall &call);
    HttpResponse uploadAvatar(const ApiCall &call);

    ServerContext &m_context;
    QString m_mediaRoot;
};

} // namespace kelza::devserver
