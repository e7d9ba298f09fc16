#pragma once

#include "core/database/local_first_repository.h"
#include "core/sync/syncable_resource.h"
#include "features/activities/data/models/activity.h"
#include "features/activities/data/models/activity_report.h"
#include "features/activities/data/models/activity_task.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace kelza {

class Clock;

// What the activity form saves for a new activity.
struct NewActivity
{
    QString titre;
    QString contenu;
    QString date; // "YYYY-MM-DD"
    QString heure; // "HH:MM"
    QString lieu; // always given, sent only when not empty
    std::optional<QString> categorie;
    std::optional<QString> genre;
    std::optional<qint64> teamId;
};

// The values an update sends: only those given, an empty text included.
struct ActivityChanges
{
    std::optional<QString> titre;
    std::optional<QString> contenu;
    std::optional<QString> date;
    std::optional<QString> heure;
    std::optional<QString> lieu;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    std::optional<qint64> statut;
};

// The activities of the server: lists, one activity with its tasks and reports, and the
// writes. Creating, changing and deleting an activity are local-first (queued in the outbox
// when the server cannot be reached); everything else needs the server. Every operation
// turns a transport error into its Failure; other errors (a record the reader refuses)
// pass unchanged. Cache rows ("activity") are written by the searches, the detail and the
// writes, never read by the views.
class ActivitiesRepository final : public LocalFirstRepository<Activity>
{
public:
    static inline const QString entityTypeName = QStringLiteral("activity");

    // Both must outlive the repository; `clock` gives "now" (the system clock when none).
    ActivitiesRepository(AppDatabase &db, ApiClient &api, const Clock *clock = nullptr);

    // GET /activities with "equipe_id" and "statut" when given, then "past" = 1. Every item
    // is cached as received before any is read.
    QCoro::Task<QList<Activity>> search(std::optional<qint64> statut, std::optional<qint64> teamId);
    // The activities the user organises or joined; nothing cached.
    QCoro::Task<QList<Activity>> myActivities();
    // One activity, cached.
    QCoro::Task<Activity> fetchDetail(qint64 id);
    QCoro::Task<QList<ActivityTask>> tasks(qint64 activityId);
    QCoro::Task<QList<ActivityReport>> reports(qint64 activityId);

    // The server's activity; offline, a local copy with a negative id.
    QCoro::Task<Activity> create(NewActivity values);
    // The server's activity. Offline the change is queued and the local copy returned: with
    // a title, the copy of the sent values; without one, the cached activity with the sent
    // values over it, or none (nothing cached) when the activity is not in the cache.
    QCoro::Task<std::optional<Activity>> update(qint64 id, ActivityChanges changes);
    QCoro::Task<> deleteActivity(qint64 id);

    // The created or changed task; none for an answer without body.
    QCoro::Task<std::optional<ActivityTask>> createTask(qint64 activityId, qint64 userId, QString tache,
                                                        std::optional<qint64> teamId);
    QCoro::Task<std::optional<ActivityTask>> setTaskStatus(qint64 taskId, qint64 statut);
    QCoro::Task<> join(qint64 activityId);
    QCoro::Task<> leave(qint64 activityId);
    // The stored presence: the answer's "present", or `present` when it has none. A user id
    // is sent only for another participant than the signed-in user.
    QCoro::Task<bool> setAttendance(qint64 activityId, bool present, std::optional<qint64> userId);

    // The resource the sync service pulls for this repository.
    static SyncableResource syncResource();

private:
    QCoro::Task<QList<Activity>> fetchSearch(http::QueryParameters query);
    QCoro::Task<QList<Activity>> fetchMine();
    QCoro::Task<QList<ActivityTask>> fetchTasks(qint64 activityId);
    QCoro::Task<QList<ActivityReport>> fetchReports(qint64 activityId);
    QCoro::Task<Activity> sendCreate(NewActivity values);
    QCoro::Task<std::optional<Activity>> sendUpdate(qint64 id, ActivityChanges changes);
    QCoro::Task<std::optional<ActivityTask>> sendTask(QString path, QByteArray method, boost::json::object body);
    QCoro::Task<> sendWithoutAnswer(QString path, QByteArray method);
    QCoro::Task<bool> sendAttendance(qint64 activityId, bool present, std::optional<qint64> userId);
};

} // namespace kelza
