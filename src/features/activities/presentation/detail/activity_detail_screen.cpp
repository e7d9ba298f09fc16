/*
 * Runs the page of one activity from three subscriptions: the activity, its tasks and the
 * signed-in user. A change in one of them calls render(), which shows the activity, an error or a
 * placeholder; the first activity builds the tabs and later ones update them. Actions from the
 * tabs go through run(), which waits for the action and then invalidates the providers, so the new
 * data returns through the same listeners. Editing reloads only after a saved form, and deletion
 * has its own path that also closes the page.
 */
#include "features/activities/presentation/detail/activity_detail_screen.h"

#include "core/constants/app_theme.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/data/activities_repository.h"
#include "features/activities/presentation/detail/activity_attendance_tab.h"
#include "features/activities/presentation/detail/activity_info_tab.h"
#include "features/activities/presentation/detail/activity_reports_tab.h"
#include "features/activities/presentation/detail/activity_tasks_tab.h"
#include "features/activities/presentation/screens/create_activity_screen.h"
#include "features/auth/application/auth_providers.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tab_views.h"

#include <QVBoxLayout>

#include <any>

namespace kelza {

namespace {

constexpr int kActivityDetailSkeletonItems = 4;
constexpr int kActivityDetailSkeletonHeight = 96; // kit: allow the page placeholder's fixed height

const QString kTitle = QStringLiteral("Activité");
// The order must match the Tab enum, because a tab's index selects the view stored under the same
// number: index 2 is both "Liste de présences" and attendance.
const QStringList kActivityTabLabels = {QStringLiteral("Activité"), QStringLiteral("Tâches"),
                                        QStringLiteral("Liste de présences"), QStringLiteral("Rapports")};

} // namespace

// m_deleteEntry is created from m_menu, so m_menu must stay declared before it in the class:
// members are initialised in the order of their declaration.
ActivityDetailScreen::ActivityDetailScreen(ProviderContainer &container, qint64 id, QWidget *parent)
    : ui::Page(container, parent)
    , m_id(id)
    , m_view(new ui::AsyncView)
    , m_menuButton(ui::Button::icon(QStringLiteral("more_vert"), QStringLiteral("Menu de l'activité")))
    , m_menu(new ui::PopupMenu(this))
    , m_deleteEntry(m_menu->addAction(QStringLiteral("Supprimer l'activité")))
    , m_deletion(this, {.showError = [this](const QString &message) {
                     // A refused deletion closes the page too; its message stays in the snack bar.
                     if (!message.isEmpty()) {
                         // The message is sent before close(), since the snack bar is asked for
                         // through this page.
                         toast(message);
                         close();
                     }
                 }})
{
    setTitle(kTitle);
    m_menuButton->setObjectName(QStringLiteral("activityMenu"));
    m_menuButton->setToolTip(QStringLiteral("Menu de l'activité"));
    // Stays hidden until an activity has loaded and its organiser can be compared with the user.
    m_menuButton->hide();
    connect(m_menuButton, &QPushButton::clicked, this,
            [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()))); });
    connect(m_deleteEntry, &QAction::triggered, this, &ActivityDetailScreen::askDeletion);
    addAction(m_menuButton);
    m_view->setStandardStates(kActivityDetailSkeletonItems, kActivityDetailSkeletonHeight, [this] { reload(); });
    addSection(m_view);
    setRefresh([this] { reload(); });

    // The listeners ignore the value they receive: render() reads the subscriptions itself, so
    // whichever changes, the page is drawn from the current state of all three.
    m_detail = container.listen(this, activityDetailProvider(id), [this](const AsyncValue<Activity> &) { render(); });
    m_tasks = container.listen(this, activityTasksProvider(id),
                               [this](const AsyncValue<QList<ActivityTask>> &) { render(); });
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    // Draws the state the providers are in now. showActivity() reads m_tasks and m_auth, so this
    // call has to come after all three subscriptions are stored.
    render();
}

qint64 ActivityDetailScreen::currentUserId() const
{
    const AppUser *user = signedInUser(m_auth.read());
    return user ? user->id : -1;
}

QWidget *ActivityDetailScreen::tabView(Tab tab) const
{
    return m_views ? m_views->view(tab) : nullptr;
}

void ActivityDetailScreen::render()
{
    const AsyncValue<Activity> detail = m_detail.read();
    // The value is tested before the error, so a state that carries both keeps the activity on
    // screen.
    if (detail.hasValue()) {
        showActivity(detail.value());
        m_view->showData();
        return;
    }
    // Without an activity neither the title nor the organiser is known, so what an earlier one
    // left in the top bar is taken back.
    setTitle(kTitle);
    m_menuButton->hide();
    if (detail.hasError())
        m_view->showError(detail.error());
    else if (m_view->face() != ui::AsyncView::Face::Error)
        // A retry keeps the error panel until its result arrives.
        m_view->showLoading();
}

// Runs once, after makeTabs(): it places the three tabs made there, already filled with the
// activity, and adds the reports tab, which needs only the activity's id.
void ActivityDetailScreen::buildPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("activityPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    m_tabs = new ui::TabBar;
    m_tabs->setObjectName(QStringLiteral("activityTabs"));
    for (const QString &label : kActivityTabLabels)
        m_tabs->addTab(label);
    m_views = new ui::TabViews(m_tabs->count());
    connect(m_tabs, &QTabBar::currentChanged, m_views, &ui::TabViews::select);
    m_views->setView(info, m_infoTab);
    m_views->setView(tasks, m_tasksTab);
    m_views->setView(attendance, m_attendanceTab);
    // The reports follow their own provider.
    m_views->setView(reports, new ActivityReportsTab(container(), m_id));
    column->addWidget(m_tabs, 0, Qt::AlignLeft);
    column->addWidget(m_views);
    column->addStretch(1);
    m_view->setDataView(page);
}

void ActivityDetailScreen::makeTabs()
{
    // Inside this lambda the local `run` hides the method of the same name, hence `this->run`.
    const ActivityRun run = [this](QCoro::Task<> action) { this->run(std::move(action)); };
    // The page is given as parent so that the tabs have an owner before buildPage() places them.
    m_infoTab = new ActivityInfoTab(
        container(), [this](const Activity &shown) { edit(shown); }, run, this);
    m_tasksTab = new ActivityTasksTab(container(), run, this);
    m_attendanceTab = new ActivityAttendanceTab(container(), run, this);
}

void ActivityDetailScreen::showActivity(const Activity &activity)
{
    // m_infoTab doubles as the mark that the tabs exist; it is null only before the first
    // activity.
    const bool first = !m_infoTab;
    if (first)
        makeTabs();
    setTitle(activity.titre);
    const qint64 userId = currentUserId();
    m_menuButton->setVisible(activity.idUtilisateur == userId);
    // A failed or running load of the tasks reads as no task.
    const AsyncValue<QList<ActivityTask>> loaded = m_tasks.read();
    // The task figure therefore shows 0 until the tasks arrive, when their listener renders the
    // page again with the real count.
    const QList<ActivityTask> taskList = loaded.hasValue() ? loaded.value() : QList<ActivityTask>();
    // Each tab keeps its widgets and builds again only what changed.
    m_infoTab->setActivity(activity, userId, taskList.size());
    m_tasksTab->setActivity(activity, userId, taskList);
    m_attendanceTab->setActivity(activity, userId);
    // The page shows its tabs once they hold the activity, and lays them out with it.
    if (first)
        buildPage();
}

void ActivityDetailScreen::run(QCoro::Task<> action)
{
    ui::ScreenAction::detached(this, runThenReload(this, std::move(action)),
                               [this](const QString &message) { toast(message); });
}

// Static and holding the page by a QPointer, because the page may be destroyed while the action
// runs and `this` would then dangle after the co_await. An action that throws leaves here before
// the reload, and its failure goes to the error handler given in run().
QCoro::Task<> ActivityDetailScreen::runThenReload(QPointer<ActivityDetailScreen> self, QCoro::Task<> action)
{
    co_await std::move(action);
    if (self)
        self->reload();
}

void ActivityDetailScreen::reload()
{
    container().invalidate(activityDetailProvider(m_id));
    container().invalidate(activityTasksProvider(m_id));
    container().invalidate(activityReportsProvider(m_id));
    // The lists show activities too, so they would keep an old title or status after a change made
    // here.
    container().invalidate(filteredActivitiesProvider);
    container().invalidate(myActivitiesProvider);
}

// Does not go through run(), which reloads after every action that succeeds: a form closed without
// saving must not cause a new read.
void ActivityDetailScreen::edit(const Activity &activity)
{
    ui::ScreenAction::detached(this, openForm(this, &container(), activity),
                               [this](const QString &message) { toast(message); });
}

// The activity is taken by value because the coroutine outlives the call; a reference could be
// dangling by the time the form is closed.
QCoro::Task<> ActivityDetailScreen::openForm(QPointer<ActivityDetailScreen> self, ProviderContainer *container,
                                             Activity activity)
{
    const std::any saved = co_await Navigation(*container).pushPage(new CreateActivityScreen(*container, activity));
    // The pointer form of any_cast gives null for an empty result or another type instead of
    // throwing, so leaving the form without an answer counts as not saved.
    const bool *done = std::any_cast<bool>(&saved);
    if (self && done && *done)
        self->reload();
}

void ActivityDetailScreen::askDeletion()
{
    // The repository and the id are copied into the deletion's lambda, so the request itself does
    // not depend on this page.
    const std::shared_ptr<ActivitiesRepository> repository = container().read(activitiesRepositoryProvider);
    const qint64 id = m_id;
    m_deletion.confirmThenRun(
        {QStringLiteral("Supprimer cette activité ?"), QStringLiteral("Cette action est définitive."),
         QStringLiteral("Confirmer"), /*danger*/ true},
        [repository, id] { return repository->deleteActivity(id); },
        [this] {
            reload();
            close();
        });
}

void ActivityDetailScreen::toast(const QString &message)
{
    ui::showSnack(this, message);
}

void ActivityDetailScreen::close()
{
    Navigation(container()).pop();
}

} // namespace kelza
