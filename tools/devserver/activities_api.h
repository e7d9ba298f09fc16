#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <functional>

namespace kelza::devserver {

// The activities beyond their list: the user's own activities, creating (managers),
// editing, moving through the statuses and deleting (the organiser), the tasks of an
// activity and their statuses, its reports, joining, leaving and attendance.
class ActivitiesApi
{
public:
    inline static const QString table = QStringLiteral("activities");
    inline static const QString tasksTable = QStringLiteral("activity_tasks");
    inline static const QString reportsTable = QStringLiteral("activity_reports");

    explicit ActivitiesApi(ServerContext &context)
        : m_context(context)
    { }

    void registerRoutes(Router &router);

    // The test an activity must pass for the list's filters in `query`: "equipe_id", "statut",
    // and "past" = 0 leaving out the activities dated before today (every date without it).
    // Empty when none is asked.
    static std::function<bool(const QJsonObject &activity)> listedBy(const RecordStore &store, const QUrlQuery &query,
                                                                     const QJsonObject &user);
    // The team summary an activity carries: id, nom, logo.
    static QJsonObject teamRef(const QJsonObject &team);
    // The people an activity names, as their accounts are now: its "owner" and its
    // "participants" (each with its pivot).
    static QJsonObject peopleNow(const QJsonObject &activity, const QJsonObject &user, const RecordStore &store);
    // The activity as it is answered: with its people as they are now.
    static QJsonObject shown(const RecordStore &store, const QJsonObject &activity);

private:
    using Handler = HttpResponse (ActivitiesApi::*)(const ApiCall &, QJsonObject activity);
    // The handler of a call on the activity it names, reached only when it exists (and,
    // with `organiserOnly`, when the caller organises it).
    RouteHandler onActivity(Handler handler, bool organiserOnly);

    HttpResponse mine(const ApiCall &call) const;
    HttpResponse create(const ApiCall &call);
    HttpResponse update(const ApiCall &call, QJsonObject activity);
    HttpResponse remove(const ApiCall &call, QJsonObject activity);
    HttpResponse tasks(const ApiCall &call, QJsonObject activity);
    HttpResponse createTask(const ApiCall &call, QJsonObject activity);
    HttpResponse setTaskStatus(const ApiCall &call);
    HttpResponse reports(const ApiCall &call, QJsonObject activity);
    HttpResponse join(const ApiCall &call, QJsonObject activity);
    HttpResponse leave(const ApiCall &call, QJsonObject activity);
    HttpResponse attendance(const ApiCall &call, QJsonObject activity);

    // Stores the activity with a new change time and answers it.
    HttpResponse saved(QJsonObject activity, int status = 200);

    ServerContext &m_context;
};

} // namespace kelza::devserver
