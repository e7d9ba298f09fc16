#pragma once

#include "server_context.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace kelza::devserver::demo_activities {

// What the planned activities are drawn from: the demo teams with, at the same index,
// each team's owner and players, the fields, and the day the demo starts from.
struct Club
{
    QList<QJsonObject> teams;
    QList<QJsonObject> owners;
    QList<QList<QJsonObject>> players;
    QList<QJsonObject> fields;
    QDate today;
};

// The five activities of the demo teams (one in each status, the finished one with
// attendance), each stamped with `stamp`.
void addPlannedActivities(ServerContext &context, const Club &club, const std::function<QString()> &stamp);

// What the activity screens show beyond the planned activities, drawing nothing at random
// and stamped before `now`: activities of the demo manager without team, with and without
// place, with an empty participant list and without any; an activity of another manager
// that the demo manager joined; a time with seconds and an activity without time; tasks
// in each status on the training to come; reports with and without value on the finished
// recovery session.
void addActivityStates(ServerContext &context, const QDate &today, const QDateTime &now);

} // namespace kelza::devserver::demo_activities
