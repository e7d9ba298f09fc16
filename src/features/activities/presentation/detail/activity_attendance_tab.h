#pragma once

#include "features/activities/data/models/activity.h"
#include "features/activities/presentation/detail/activity_run.h"
#include "features/activities/presentation/detail/activity_tab_parts.h"

#include <QWidget>

#include <memory>

namespace kelza {

class ActivitiesRepository;
class ProviderContainer;
class StatusBadge;

namespace media {
class NetworkImageLoader;
}
namespace ui {
template<typename Row>
class RecordList;
} // namespace ui

// The "Liste de présences" tab of an activity's page: how many of the participants are present
// ("3/10 présents"), then one row per participant with a tick, the picture, the name and
// "Présent" or "Absent", or "Aucun participant pour le moment". The organiser ticks every row,
// any other user their own row only. A refused tick goes back and the activity is read again.
class ActivityAttendanceTab : public QWidget
{
    Q_OBJECT

public:
    ActivityAttendanceTab(ProviderContainer &container, const Activity &activity, qint64 userId, ActivityRun run,
                          QWidget *parent = nullptr);

    ui::RecordList<ActivityParticipant> *list() const { return m_list; }
    StatusBadge *countBadge() const { return m_count; }

private:
    QWidget *card(const ActivityParticipant &participant);

    ProviderContainer *m_container;
    ActivityTabInputs m_in;
    ui::RecordList<ActivityParticipant> *m_list;
    StatusBadge *m_count;
};

} // namespace kelza
