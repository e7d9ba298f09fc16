#pragma once

#include "features/activities/data/models/activity.h"
#include "features/activities/data/models/activity_task.h"
#include "features/activities/presentation/detail/activity_run.h"
#include "features/activities/presentation/detail/activity_tab_parts.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace kelza {

class ActivitiesRepository;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}
namespace ui {
class Button;
template<typename Row>
class RecordList;
} // namespace ui

// A button of a task card: its label and the status it sets.
struct TaskButton
{
    QString label;
    qint64 statut = 0;

    bool operator==(const TaskButton &) const = default;
};

// The "Tâches" tab of an activity's page: "Ajouter une tâche" for the organiser, then one card per
// task (the assignee, how long ago it was handed out, its status, its wording and the buttons the
// user may press), or "Aucune tâche disponible". The buttons set the status at once. Shown
// again, the tab builds again only the cards of the tasks that changed (all of them when the
// user or the organiser changed).
class ActivityTasksTab : public QWidget
{
    Q_OBJECT

public:
    ActivityTasksTab(ProviderContainer &container, ActivityRun run, QWidget *parent = nullptr);

    // Shows the tasks of `activity` as the user `userId` (-1: nobody) sees them.
    void setActivity(const Activity &activity, qint64 userId, const QList<ActivityTask> &tasks);

    // "Piger" (1) for the assignee of a waiting task; "Effectuer" (2) for the organiser or the
    // assignee and "Annuler" (3) for the organiser, on a task neither done nor cancelled.
    static QList<TaskButton> buttonsFor(const Activity &activity, const ActivityTask &task, qint64 userId);

    ui::RecordList<ActivityTask> *list() const { return m_list; }
    // The organiser's "Ajouter une tâche", null for everybody else.
    ui::Button *addButton() const;

private:
    QWidget *card(const ActivityTask &task);
    static QCoro::Task<> add(QPointer<ActivityTasksTab> self, Activity activity, ActivityRun run,
                             std::shared_ptr<ActivitiesRepository> repository);

    ActivityTabInputs m_in;
    ui::RecordList<ActivityTask> *m_list;
    ui::Button *m_add;
};

} // namespace kelza
