#pragma once

#include "features/auth/application/auth_state.h"
#include "features/notifications/data/models/app_notification.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kelza {

class ProviderContainer;

// What an expanded notification shows below its row: the proposal it carries, or the button
// opening the page its link leads to. A link to no page of the application leaves the button
// greyed, its tooltip saying so. It follows the server's copy of the notification once that has
// come, and the list's copy until then or when it fails, and is built again only when what it
// shows changed.
class NotificationExpandedBody : public QWidget
{
    Q_OBJECT

public:
    // The page of the application a link leads to, if any.
    using LinkRoute = std::function<std::optional<QString>(const QString &lien)>;

    NotificationExpandedBody(ProviderContainer &container, const AppNotification &listed, LinkRoute routeFor,
                             std::function<void(const QString &path)> open, QWidget *parent = nullptr);

private:
    // What the body shows: the proposal and who answers it, or the link.
    struct Facts
    {
        std::optional<NotificationProposition> proposition;
        qint64 userId = -1;
        QString lien;

        bool operator==(const Facts &) const = default;
    };

    void render();
    QWidget *content(qint64 id);

    ProviderContainer &m_container;
    AppNotification m_listed;
    LinkRoute m_routeFor;
    std::function<void(const QString &)> m_open;
    ProviderSubscription<AsyncValue<AppNotification>> m_detail;
    ProviderSubscription<AuthStatePtr> m_auth;
    Facts m_facts;
    QWidget *m_content = nullptr;
};

} // namespace kelza
