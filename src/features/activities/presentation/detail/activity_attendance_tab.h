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
// Shown again, the tab builds again only the rows of the participants that changed (all of them
// when the user or the organiser changed); a box left ticked shows the participant as read.
class ActivityAttendanceTab : public QWidget
{
    Q_OBJECT

public:
    ActivityAttendanceTab(ProviderContainer &container, ActivityRun run, QWidget *parent = nullptr);

    // Shows the participants of `activity` as the user `userId` (-1: nobody) sees them.
    void setActivity(const Activity &activity, qint64 userId);

    ui::RecordList<ActivityParticipant> *list() const { return m_list; }
    StatusBadge *countBadge() const { return m_count; }

private:
    QWidget *card(const ActivityParticipant &participant);
    StatusBadge *countBadge(const QString &label) const;
    // Ticks the boxes of the rows built as their participants are.
    void showPresences(const QList<ActivityParticipant> &participants);

    ProviderContainer *m_container;
    ActivityTabInputs m_in;
    ui::RecordList<ActivityParticipant> *m_list;
    QWidget *m_header;
    StatusBadge *m_count = nullptr;
};

} // namespace kelza
