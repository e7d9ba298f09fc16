#pragma once

#include "core/database/local_first_repository.h"
#include "core/sync/syncable_resource.h"
#include "features/notifications/data/models/app_notification.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <memory>

namespace kelza {

class Clock;
class LocalNotificationsService;
class PreferencesStore;

// The notifications of the signed-in user: the cached list (rows of the entity type
// "notification", written by the sync service's pull), their read state, the answers
// to friendly-match proposals and the desktop alerts for newly pulled notifications.
// It never creates, edits or deletes a notification.
class NotificationsRepository final : public LocalFirstRepository<AppNotification>
{
public:
    static inline const QString entityTypeName = QStringLiteral("notification");
    // The highest notification id already announced on the desktop.
    static inline const QString lastNotifiedKey = QStringLiteral("notifications_last_notified_id");

    // All of them must outlive the repository; `clock` gives "now" (the system clock when none).
    NotificationsRepository(AppDatabase &db, ApiClient &api, PreferencesStore &preferences,
                            LocalNotificationsService &alerts, const Clock *clock = nullptr);

    // The server's unread count; 0 for an empty answer or a missing or null "count".
    // Transport errors reach the caller unconverted; a "count" that is no number throws.
    QCoro::Task<int> unreadCount();
    // One notification from the server, not cached. Transport errors become a Failure;
    // an empty or unreadable answer throws a reading error.
    QCoro::Task<AppNotification> fetchDetail(qint64 id);
    // Marks it read on the server, then in its cached copy when there is one. Transport
    // errors reach the caller unconverted, the cache unchanged.
    QCoro::Task<> markRead(qint64 id);
    // Marks every notification read on the server, then every cached one. Transport errors
    // become a Failure, the cache unchanged.
    QCoro::Task<> markAllRead();
    // Accepts (statut 1) or refuses (statut 2) a friendly-match proposal. Transport errors
    // reach the caller unconverted.
    QCoro::Task<> respondToProposition(qint64 propositionId, bool accept);

    // The desktop alerts for the items of one pull, as received: once a last announced id
    // is stored, each unread item above it is announced, in ascending id order; then the
    // batch's highest id is stored, whatever the stored one was. The first run only stores.
    // An error ends it where it happens, without storing the id.
    QCoro::Task<> notifyNewItems(QList<boost::json::object> items);

    // The resource the sync service pulls for this repository, its new-items hook bound to
    // it (run detached, its errors logged).
    static SyncableResource syncResource(const std::shared_ptr<NotificationsRepository> &repository);

private:
    // The cached copy written back marked read.
    QCoro::Task<> cacheAsRead(AppNotification notification);

    PreferencesStore &m_preferences;
    LocalNotificationsService &m_alerts;
};

} // namespace kelza
