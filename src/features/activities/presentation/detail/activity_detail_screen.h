#pragma once

#include "features/activities/data/models/activity.h"
#include "features/activities/data/models/activity_task.h"
#include "features/auth/application/auth_state.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

class QAction;

namespace kelza {

class ActivityAttendanceTab;
class ActivityInfoTab;
class ActivityTasksTab;

namespace ui {
class AsyncView;
class Button;
class PopupMenu;
class TabBar;
class TabViews;
} // namespace ui

// The page of one activity, in four tabs: the activity ("Activité": its facts, figures and
// the user's actions), its tasks, the attendance list and the reports. The organiser edits the
// activity while it is to come, moves it through its statuses and deletes it from the top
// bar's menu; everybody else joins or leaves it. Every action reads the activity, its tasks,
// its reports and the activity lists again once done; a refusal shows in a snack bar. The tabs
// are built once: what is read again updates them where it changed.
class ActivityDetailScreen : public ui::Page
{
    Q_OBJECT

public:
    enum Tab { info, tasks, attendance, reports };

    ActivityDetailScreen(ProviderContainer &container, qint64 id, QWidget *parent = nullptr);

    qint64 id() const { return m_id; }
    // The signed-in user's id, -1 when nobody is signed in.
    qint64 currentUserId() const;

    ui::AsyncView *view() const { return m_view; }
    ui::TabBar *tabBar() const { return m_tabs; }
    // The view of a tab, null until the activity has loaded.
    QWidget *tabView(Tab tab) const;
    // The organiser's menu button (hidden for everybody else) and its entry.
    ui::Button *menuButton() const { return m_menuButton; }
    QAction *deleteEntry() const { return m_deleteEntry; }

    // Asks "Supprimer cette activité ?"; once confirmed, deletes the activity and closes the
    // page, also when the deletion was refused (its message stays in the snack bar).
    void askDeletion();

private:
    void render();
    void makeTabs();
    void buildPage();
    void showActivity(const Activity &activity);
    void run(QCoro::Task<> action);
    void reload();
    void edit(const Activity &activity);
    void toast(const QString &message);
    void close();
    static QCoro::Task<> runThenReload(QPointer<ActivityDetailScreen> self, QCoro::Task<> action);
    static QCoro::Task<> openForm(QPointer<ActivityDetailScreen> self, ProviderContainer *container, Activity activity);

    qint64 m_id;
    ProviderSubscription<AsyncValue<Activity>> m_detail;
    ProviderSubscription<AsyncValue<QList<ActivityTask>>> m_tasks;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::AsyncView *m_view;
    ui::Button *m_menuButton;
    ui::PopupMenu *m_menu;
    QAction *m_deleteEntry;
    ui::TabBar *m_tabs = nullptr;
    ui::TabViews *m_views = nullptr;
    ActivityInfoTab *m_infoTab = nullptr;
    ActivityTasksTab *m_tasksTab = nullptr;
    ActivityAttendanceTab *m_attendanceTab = nullptr;
    ui::ScreenAction m_deletion;
};

} // namespace kelza
