#pragma once

#include "features/admin/data/models/admin_models.h"

#include <QList>
#include <QString>

#include <functional>

namespace kelza {

class Clock;
class DashboardCard;

namespace media {
class NetworkImageLoader;
}

// Opens a location over the dashboard (a push: the dashboard stays beneath).
using DashboardOpen = std::function<void(const QString &path)>;

// "Événements récents": each match opens its page; "Voir tout" the calendar.
DashboardCard *eventsCard(const QList<DashboardEvent> &events, const DashboardOpen &open);
// "Activités" with their counts: each opens its page; "Afficher tout" the activities.
DashboardCard *activitiesCard(const DashboardActivities &activities, const DashboardOpen &open);
// "Liste des tâches" with their status and recipient.
DashboardCard *tasksCard(const QList<admin_models::DashboardTask> &tasks, const Clock &clock);
// "Meilleur Performeur": rank, name, average on 100 and age.
DashboardCard *topPerformersCard(const QList<admin_models::TopPerformer> &performers,
                                 media::NetworkImageLoader *images);

} // namespace kelza
