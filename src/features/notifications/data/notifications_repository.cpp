#include "features/notifications/data/notifications_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/failure.h"
#include "core/notifications/local_notifications_service.h"
#include "platform/async/detached_task.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_reader.h"
#include "platform/json/lenient_text.h"
#include "platform/storage/preferences_store.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kelza {

namespace {

constexpr qsizetype alertBodyLimit = 140;

// A missing or null id counts as 0; an id that is no number throws.
qint64 itemId(const boost::json::object &item)
{
    const auto *value = item.if_contains("id");
    return value && !value->is_null() ? json::intValue(*value) : 0;
}

QString alertBody(const boost::json::object &item)
{
    QString body = json::readLenientText(item, "contenu")
                       .value_or(json::readLenientText(item, "contenu_publication").value_or(QString()));
    if (body.size() > alertBodyLimit)
        body = body.left(alertBodyLimit) + QStringLiteral("…");
    return body;
}

std::optional<qint64> storedId(const PreferencesStore &preferences)
{
    const std::optional<QString> stored = preferences.value(NotificationsRepository::lastNotifiedKey);
    if (!stored)
        return std::nullopt;
    bool ok = false;
    const qint64 id = stored->toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<> announceNewItems(std::shared_ptr<NotificationsRepository> repository, QList<boost::json::object> items)
{
    co_await repository->notifyNewItems(std::move(items));
}

} // namespace

NotificationsRepository::NotificationsRepository(AppDatabase &db, ApiClient &api, PreferencesStore &preferences,
                                                 LocalNotificationsService &alerts, const Clock *clock)
    : LocalFirstRepository(
          db, api, entityTypeName, &AppNotification::fromJson,
          [](const AppNotification &notification) { return notification.toJson(); },
          [](const AppNotification &notification) { return QString::number(notification.id); }, clock)
    , m_preferences(preferences)
    , m_alerts(alerts)
{ }

QCoro::Task<int> NotificationsRepository::unreadCount()
{
    auto asking = api().get<boost::json::value>(QStringLiteral("/notifications/unread-count"));
    const ApiResponse<boost::json::value> answer = co_await asking;
    if (!answer.data || answer.data->is_null())
        co_return 0;
    co_return int(json::readIntOr(json::objectValue(*answer.data), "count", 0));
}

QCoro::Task<AppNotification> NotificationsRepository::fetchDetail(qint64 id)
{
    std::optional<ApiResponse<boost::json::value>> answer;
    std::optional<Failure> failure;
    try {
        auto fetching = api().get<boost::json::value>(ApiConstants::notificationById(id));
        answer = co_await fetching;
    } catch (const http::TransportError &error) {
        failure = Failure::fromTransportError(error);
    }
    if (failure)
        throw *failure;
    co_return AppNotification::fromJson(json::objectValue(answer->data.value_or(boost::json::value())));
}

QCoro::Task<> NotificationsRepository::markRead(qint64 id)
{
    auto marking = api().put<boost::json::value>(ApiConstants::notificationRead(id));
    co_await marking;
    auto finding = findById(id);
    const std::optional<AppNotification> cached = co_await finding;
    if (!cached)
        co_return;
    auto writing = cacheAsRead(*cached);
    co_await writing;
}

QCoro::Task<> NotificationsRepository::markAllRead()
{
    std::optional<Failure> failure;
    try {
        auto marking = api().put<boost::json::value>(QStringLiteral("/notifications/read-all"));
        co_await marking;
    } catch (const http::TransportError &error) {
        failure = Failure::fromTransportError(error);
    }
    if (failure)
        throw *failure;
    auto reading = all();
    const QList<AppNotification> cached = co_await reading;
    for (const AppNotification &notification : cached) {
        AppNotification read = notification;
        read.readLocal = true;
        auto writing = db().insertOrUpdate(
            CachedEntityValues::insert(entityType(), idOf(read), json::serializeJson(toJson(read)), now()));
        co_await writing;
    }
}

QCoro::Task<> NotificationsRepository::respondToProposition(qint64 propositionId, bool accept)
{
    const boost::json::object body{{"statut", accept ? 1 : 2}};
    auto answering = api().put<boost::json::value>(ApiConstants::propositionById(propositionId), body);
    co_await answering;
}

QCoro::Task<> NotificationsRepository::notifyNewItems(QList<boost::json::object> items)
{
    if (items.isEmpty())
        co_return;
    const std::optional<qint64> lastAnnounced = storedId(m_preferences);

    QList<std::pair<qint64, boost::json::object>> sorted;
    sorted.reserve(items.size());
    for (boost::json::object &item : items) {
        const qint64 id = itemId(item);
        sorted.append({id, std::move(item)});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &left, const auto &right) { return left.first < right.first; });
    const qint64 highest = sorted.last().first;

    if (lastAnnounced) {
        for (const auto &[id, item] : std::as_const(sorted)) {
            const QString readState = json::readLenientText(item, "statut_lecture").value_or(QStringLiteral("non lu"));
            if (id <= *lastAnnounced || readState == u"lu")
                continue;
            const QString title =
                json::readLenientText(item, "titre").value_or(QStringLiteral("Nouvelle notification"));
            auto showing = m_alerts.show(id, title, alertBody(item));
            co_await showing;
        }
    }
    m_preferences.setValue(lastNotifiedKey, QString::number(highest));
}

SyncableResource NotificationsRepository::syncResource(const std::shared_ptr<NotificationsRepository> &repository)
{
    SyncableResource resource;
    resource.entityType = entityTypeName;
    resource.endpoint = QStringLiteral("/notifications");
    resource.label = QStringLiteral("Notifications");
    resource.parsePage = &SyncableResource::laravelPage;
    resource.onNewItems = [weak = std::weak_ptr(repository)](const QList<boost::json::object> &items) {
        if (const auto repository = weak.lock())
            startDetached(announceNewItems(repository, items), "desktop alerts for new notifications");
    };
    return resource;
}

QCoro::Task<> NotificationsRepository::cacheAsRead(AppNotification notification)
{
    notification.readLocal = true;
    auto writing =
        db().upsertEntity(entityType(), idOf(notification), json::serializeJson(toJson(notification)), now());
    co_await writing;
}

} // namespace kelza
